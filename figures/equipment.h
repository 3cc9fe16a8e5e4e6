// Equipment kinds: what a record may place in a picture, each drawn from a few parameters.
//
// A kind is data: its parameter names with defaults, whether it is held (it moves with a body
// point at each moment) or stands fixed, and a builder that turns the parameters and, for a held
// item, the body point's place into drawn shapes and named parts that contacts reach for. A new
// kind is one row in the table (equipment.cpp), usually reusing one of the builders.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "figures/figure_record.h"

namespace bodyguide::figures {

// Where a held item sits at one moment: the body point, the direction pointing away from the
// body there, the second hand's point (bars held in both hands span between them) and the way
// the (left, or named) hand points from the wrist.
struct Hold {
    Vec at, outward{0, 1}, other, along{0, -1};
    bool bothHands = false;
};

struct Built {
    std::vector<Shape> shapes;
    std::map<std::string, Vec> parts;
};

enum class Mount { Fixed, Held };

struct EquipmentKind {
    const char* name;
    Mount mount;
    std::vector<std::pair<const char*, double>> parameters;  // name, default
    std::vector<const char*> parts;                          // the parts contacts may name
    std::function<Built(const EquipmentItem&, const Hold&, View)> build;
};

const std::vector<EquipmentKind>& equipmentKinds();
const EquipmentKind* kindNamed(const std::string& name);
// The attachments a cable's end may carry.
const std::vector<std::string>& cableAttachments();

}  // namespace bodyguide::figures

// FigureRecord: one exercise picture as the content states it, and the figure solved from it.
//
// A record names a base posture, the view, the worked muscle, the equipment (kinds with
// parameters), the contacts that hold the posture (body parts on equipment parts) and, per moment
// (start and end), the joint angles that the movement itself is. Solving places the body at both
// moments; the result is plain geometry in figure units (cm, y up, floor at 0) that platform/
// draws: capsules for the body, shapes for the equipment, the path of the moving part.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "figures/body_model.h"

namespace bodyguide::figures {

struct Vec {
    double x = 0, y = 0;
    Vec operator+(Vec o) const { return {x + o.x, y + o.y}; }
    Vec operator-(Vec o) const { return {x - o.x, y - o.y}; }
    Vec operator*(double k) const { return {x * k, y * k}; }
};
double length(Vec v);

// A body part named by a contact: `part` is a body point ("hands", "left-foot", "back", ...),
// `on` an equipment part ("bench.top", "bar.grip") or "floor" or a body point ("thighs").
struct Contact {
    std::string part;
    std::string on;
    std::string field;  // where the record states it, for messages
};

struct Moment {
    std::map<std::string, double> angles;  // joint name (maybe side-prefixed) -> degrees
    double lean = 0;                        // the pelvis from vertical, + forward (side) / toward the left (front)
    std::vector<Contact> contacts;          // in addition to the record's own
};

struct EquipmentItem {
    std::string kind;
    std::string name;                        // how contacts name it; defaults to the kind
    std::map<std::string, double> numbers;   // parameters, defaults filled in
    std::string held;                        // the body point it moves with, if it is held
    std::string to;                          // a cable's attachment: another item's name
    std::string attachment;                  // a cable's end: handle, rope, strap or none
    std::string field;
};

enum class Tone { Body, FarBody, Muscle, FarMuscle, Iron, Frame, Pad, Cable, Floor };
enum class Layer { Far, Middle, Near };

// One drawn piece: a tapered capsule from a to b (radii ra, rb), a filled circle (a, ra), a ring
// (a, ra, stroke rb) or a box (the quadrilateral a, b, c, d).
struct Shape {
    enum class Form { Capsule, Circle, Ring, Box } form = Form::Capsule;
    Vec a, b, c, d;
    double ra = 0, rb = 0;
    Tone tone = Tone::Body;
    Layer layer = Layer::Middle;
};

struct Bounds {
    double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
    void add(Vec p, double r = 0);
    void add(const Shape& s);
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// The body at one moment: its joint points and angles, and what is drawn of it and its equipment.
struct Pose {
    std::map<std::string, Vec> points;      // "head", "neck", "left-shoulder", "left-elbow", ...
    std::map<std::string, double> angles;   // every joint, side-prefixed where paired
    std::map<std::string, std::string> angleFields;  // the record field each angle comes from
    std::vector<Shape> body;                // in drawing order
    std::vector<Shape> equipment;
};

// A limb the solver bent to meet a contact, and by how much it misses.
struct Reach {
    std::string field, what;
    double miss = 0;
};

struct SolvedFigure {
    Pose start, end;
    std::vector<Vec> path;                  // the moving part from start to end
    std::vector<Shape> fixed;               // equipment that does not move
    std::vector<Shape> pads;                // the pads and benches the body must not pass through
    std::vector<std::string> padItems;      // the item each belongs to
    std::vector<Reach> reaches;
    Bounds bounds;                          // of everything drawn
    bool standing = false;                  // scaled by stature, not by its bounds
};

struct FigureRecord {
    std::string posture;
    View view = View::Side;
    std::string muscle;
    std::vector<EquipmentItem> equipment;
    std::vector<Contact> contacts;
    Moment start, end;
    std::string moving;                      // the body point the arrow follows
    SolvedFigure solved;
    double setScale = 0;                     // stage units per figure unit shared by a set; 0: own fit
};

}  // namespace bodyguide::figures

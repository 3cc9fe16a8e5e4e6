// StateReport: the driver's one-line JSON picture of what exists now.
//
// Keys of "views", "texts", "fields", "scroll" and "drag" are instance-name paths from the root
// view; "modules" lists the root's module containers, oldest first: the retired ones as one entry
// {"state": "empty", "count": N}, then each live one with its state, the module's screen while it
// shows and the reason of a failed load ("error"). The lists the scene cannot know (addresses
// opened, advertising calls) come from the services through `extras`.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "views/stage.h"

namespace bodyguide {

struct StateExtras {
    std::function<nlohmann::json()> opened;
    std::function<nlohmann::json()> ads;
};

nlohmann::ordered_json describeState(const Stage& stage, const StateExtras& extras);
// The state written as one line of JSON. Any text in it that is not valid UTF-8 is written with
// U+FFFD in place of its bad bytes, so writing the line never throws.
std::string stateLine(const Stage& stage, const StateExtras& extras);

}  // namespace bodyguide

// Stand-ins for the section views that the main view's screens hold (the programme overlay and
// the calorie tables): each has its instance name, its page count and the wiring through which it
// reaches back into the main view, and shows a placeholder where its content will stand.
#pragma once

#include "views/stage.h"

namespace bodyguide {

void installSectionStandIns(Stage& stage);

}  // namespace bodyguide

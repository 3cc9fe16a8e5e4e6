// Writes a PNG of every screen of the root view that stays shown when entered (screens that
// forward at once are skipped), each after two ticks so that views opening on their first tick
// are open. Files are DIR/screen-NN.png.
#pragma once

#include <ostream>
#include <string>

#include "platform/renderer.h"
#include "views/stage.h"

namespace bodyguide {

bool writeScreenShots(Stage& stage, Renderer& renderer, const std::string& folder, std::ostream& errors);

}  // namespace bodyguide

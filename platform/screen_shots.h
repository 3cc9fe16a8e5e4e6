// Writes a PNG of every screen of the root view that stays shown when entered (screens that
// forward at once are skipped), each after two ticks so that views opening on their first tick
// are open, and after `settle` has taken in the work the screen started in the background (a
// module's load, waited for as the driver's script mode waits for it). Files are DIR/screen-NN.png.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "platform/renderer.h"
#include "views/stage.h"

namespace bodyguide {

bool writeScreenShots(Stage& stage, Renderer& renderer, const std::string& folder, std::ostream& errors,
                      const std::function<void()>& settle);

}  // namespace bodyguide

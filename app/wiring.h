// Puts the application together on a stage: the content kinds its scene files use, the code of
// every view, then the main view entering its screen 1. The program, its tests and its benchmarks
// all start the application this one way.
#pragma once

#include "shell/main_view.h"
#include "views/fields.h"
#include "views/scene_loader.h"
#include "views/stage.h"

namespace bodyguide {

// `measure` may be null where nothing is laid out (the scrolling text then stays on line 1).
void startApplication(Stage& stage, SceneLoader& loader, TextMeasure* measure, const ShellServices& services,
                      const ShellSettings& settings);

}  // namespace bodyguide

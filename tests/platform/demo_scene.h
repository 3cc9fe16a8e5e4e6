// The demo scene: three screens that show what the engine draws (justified Arabic, alignments,
// borders, line heights, pictures and their placeholders, icons) and how it pages, flips and sets
// a named block's text; the driver's tests run on it.
#pragma once

#include <string>

#include "views/stage.h"

namespace bodyguide {

constexpr const char* demoSceneFile = "demo.json";  // under tests/fixtures

void installDemoBehaviours(Stage& stage);

}  // namespace bodyguide

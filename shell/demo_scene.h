// The demo scene: three screens that show what the engine draws (justified Arabic, alignments,
// borders, line heights, pictures and their placeholders, icons) and how it pages, flips and sets
// a named block's text. It stands in for the main view until that exists.
#pragma once

#include <string>

#include "views/stage.h"

namespace bodyguide {

constexpr const char* demoSceneFile = "demo/main.json";

void installDemoBehaviours(Stage& stage);

}  // namespace bodyguide

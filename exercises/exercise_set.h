// Exercise page sets: the paged views of the gym guide, one illustrated exercise per page.
//
// A set's content file holds only what varies between sets: the page count, one box size per
// block kind, the line heights, one picture caption per page and the blocks (starting position,
// movement, count line) with their page ranges and texts. This code gives every block the sets'
// common style, places the picture and the three blocks on the page, checks the structure (each
// page shows exactly one block of each kind; blocks are listed by first page, starting position
// before movement before count line; a count line reads "10-10" or "10-12") and holds the view on
// page 1. Scene files place a set with the object kind "exercise-set".
#pragma once

#include <string>

#include "views/scene_loader.h"
#include "views/stage.h"

namespace bodyguide {

// Reads one set's content file into the ViewSpec of its paged view.
std::shared_ptr<ViewSpec> loadExerciseSet(const JsonReader& set, const SceneLoader& loader);

// Lets scene files place sets: {"kind": "exercise-set", "file": "exercises/call7.json", ...}.
void addExerciseSetKind(SceneLoader& loader);

// Wires every set's view: page 1's entry action holds it there.
void installExerciseSetBehaviour(Stage& stage);

constexpr const char* exerciseSetBehaviour = "exerciseSet";

}  // namespace bodyguide

// Exercise page sets: the paged views of the exercise guides, one illustrated exercise per page.
//
// A set's content file holds only what varies between sets: the page count, one box size per
// block kind (or one triple of boxes per page range), the line heights, one picture caption per
// page and the blocks with their page ranges and texts. Two page forms share this model: the
// gym guide's page (starting position, movement, count line "10-10" or "10-12") and the home
// module's page (description, sets line). This code gives every block the sets' common style,
// places the picture and the blocks on the page, checks the structure (each page shows exactly
// one block of each kind; blocks are listed by first page and then in the form's kind order) and
// holds the view on page 1. A block may give its own "align" and "last", and "runs" (one
// paragraph of several runs of the same look) or "paragraphs" in place of "text". Scene files
// place a gym set with the object kind "exercise-set", a home set with "home-set".
#pragma once

#include <string>

#include "views/scene_loader.h"
#include "views/stage.h"

namespace bodyguide {

enum class PageForm { Gym, Home };

// Reads one set's content file into the ViewSpec of its paged view.
std::shared_ptr<ViewSpec> loadExerciseSet(const JsonReader& set, const SceneLoader& loader, PageForm form = PageForm::Gym);

// Lets scene files place sets of that form: {"kind": "exercise-set", "file": "exercises/call7.json", ...}.
void addExerciseSetKind(SceneLoader& loader, PageForm form = PageForm::Gym);

// Wires every set's view: page 1's entry action holds it there.
void installExerciseSetBehaviour(Stage& stage);
void installExerciseSetBehaviour(BehaviourTable& table);

constexpr const char* exerciseSetBehaviour = "exerciseSet";

}  // namespace bodyguide

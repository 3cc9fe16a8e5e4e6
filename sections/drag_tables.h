// Tables drawn from data on drag panels: the calorie-table viewer `gadwel1` and the workout
// programmes of `gady1`.
//
// A calorie table file, sections/calories/table-NN.json, holds a title and rows of foods with
// their code and figures per 100 g; a programme file, sections/programmes/programme-N.json, holds
// a title, column headings, rows (cells or a heading across the table) and notes. Scene files
// place them with the object kinds "calorie-table" and "programme-table", which become drag
// panels whose height is the table's. A dragged panel names its bounds and its two handlers in
// the scene; the page entry actions attach them and the drag keeps the panel in its bounds.
#pragma once

#include "views/scene_loader.h"
#include "views/stage.h"

namespace bodyguide {

void addTableKinds(SceneLoader& loader);

// Attaches the touch-begin and touch-end handlers of every dragged panel `view` shows now.
void wireDragPanels(PagedView& view);

// The viewer `gadwel1` (page 1 holds it and selects the touch-point mode; every page wires its
// panel) and the programme view `gady1` (a detail overlay whose pages 2 to 4 each wire their panel
// and back control).
void installDragTables(Stage& stage);

}  // namespace bodyguide

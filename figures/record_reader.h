// Reading figure records from content: the "figure" object of a picture, read strictly.
//
// An unknown key, a joint outside its range, an unknown posture, muscle or piece of equipment, a
// contact the solver cannot meet: each is a ContentError naming the file, the page and the field.
// installFigureReader() lets a scene loader read the records of the pictures it loads.
#pragma once

#include <memory>

#include "figures/figure_record.h"
#include "views/json_reader.h"

namespace bodyguide {

class SceneLoader;

namespace figures {

// Reads and solves the record at `figure`; `page` names the page in messages.
std::shared_ptr<FigureRecord> readFigure(const JsonReader& figure, int page);

}  // namespace figures

void installFigureReader(SceneLoader& loader);

}  // namespace bodyguide

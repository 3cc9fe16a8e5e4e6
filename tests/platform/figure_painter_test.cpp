// The figure painter keeps its drawings within a bound: paging through every set does not keep
// every figure, and the drawing most recently shown stays.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "figures/record_reader.h"
#include "platform/figure_painter.h"
#include "views/json_reader.h"

namespace bodyguide {
namespace {

TEST(FigurePainter, KeepsItsDrawingsWithinABoundTheLeastRecentlyShownGoingFirst) {
    const nlohmann::json json = nlohmann::json::parse(R"({"posture": "standing", "view": "side", "muscle": "biceps",
      "start": {"angles": {"elbow": 10}}, "end": {"angles": {"elbow": 140}}})");
    const std::shared_ptr<const figures::FigureRecord> record = figures::readFigure(JsonReader(json, "curl.json"), 1);
    FigurePainter painter;
    // Each box size is a drawing of its own, about 1.2 MB at twice the stage's scale.
    for (int i = 0; i < 60; ++i) {
        painter.surface(record, 236 + i, 350, 2);
        painter.surface(record, 236, 350, 2);  // shown again: the most recently used
    }
    EXPECT_TRUE(painter.isDrawn(*record, 236, 350, 2));
    EXPECT_TRUE(painter.isDrawn(*record, 236 + 59, 350, 2));
    EXPECT_FALSE(painter.isDrawn(*record, 236 + 1, 350, 2));
}

}  // namespace
}  // namespace bodyguide

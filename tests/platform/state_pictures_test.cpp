// The state line's "pictures": every content picture shown now, drawn from a figure or a placeholder.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/state_report.h"
#include "views/paged_view.h"

namespace bodyguide::testing {
namespace {

TEST(StatePictures, ListsTheShownPicturesAndHowEachIsDrawn) {
    Engine engine{BODYGUIDE_BUILT_CONTENT, 30};
    engine.stage.start(engine.loader.loadText(R"({"pageCount": 2, "objects": [
      {"kind": "picture", "pages": 1, "x": 0, "y": 0, "width": 246, "height": 280, "file": "x/1.png", "caption": "drawn",
       "figure": {"posture": "standing", "view": "side", "muscle": "biceps",
                  "start": {"angles": {"elbow": 10}}, "end": {"angles": {"elbow": 140}}}},
      {"kind": "picture", "pages": [1, 2], "x": 300, "y": 0, "width": 246, "height": 280, "file": "x/2.png", "caption": "card"},
      {"kind": "picture", "pages": 1, "x": 0, "y": 300, "width": 40, "height": 40, "icon": "next"}]})",
                                              "pictures.json"));
    auto pictures = [&] { return nlohmann::json(describeState(engine.stage, {})["pictures"]); };
    EXPECT_EQ(pictures(), nlohmann::json::parse(R"([{"view": "", "caption": "drawn", "drawn": "figure"},
                                                     {"view": "", "caption": "card", "drawn": "placeholder"}])"));
    engine.stage.root()->goToPage(2);
    EXPECT_EQ(pictures(), nlohmann::json::parse(R"([{"view": "", "caption": "card", "drawn": "placeholder"}])"));
}

}  // namespace
}  // namespace bodyguide::testing

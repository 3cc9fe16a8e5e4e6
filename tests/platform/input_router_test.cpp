// Tap recognition, hit-testing and the input-mode gate of the input router.
#include <gtest/gtest.h>

#include "platform/input_router.h"
#include "tests/views/scene_fixture.h"

namespace bodyguide::testing {
namespace {

// Two overlapping buttons (the later one on top), a panel over part of them, and a far button.
constexpr const char* sceneText = R"({"pageCount": 1, "objects": [
  {"kind": "button", "name": "under", "pages": 1, "x": 0, "y": 0, "width": 100, "height": 100, "face": {"icon": "next"}},
  {"kind": "button", "name": "over", "pages": 1, "x": 50, "y": 50, "width": 100, "height": 100, "face": {"icon": "back"}},
  {"kind": "panel", "pages": 1, "x": 120, "y": 120, "width": 80, "height": 80, "colour": "#000000"},
  {"kind": "button", "name": "far", "pages": 1, "x": 600, "y": 300, "width": 100, "height": 100, "face": {"icon": "clear"}}
]})";

class InputRouterTest : public SceneFixture {
protected:
    void SetUp() override {
        stage.start(loader.loadText(sceneText, "input.json"));
        stage.selectTouchPointMode();
        for (const char* name : {"under", "over", "far"}) {
            Node& node = get<Node>(name);
            node.attach(EventKind::Tap, "tap", [this, name](const Event&) { log.push_back(std::string("tap ") + name); });
            node.attach(EventKind::TouchBegin, "begin", [this, name](const Event& e) {
                log.push_back(std::string("begin ") + name + " " + std::to_string(int(e.point.x)));
            });
            node.attach(EventKind::TouchEnd, "end", [this, name](const Event& e) {
                log.push_back(std::string("end ") + name + " " + std::to_string(int(e.point.x)));
            });
        }
    }

    InputRouter input{stage};
    std::vector<std::string> log;
};

TEST_F(InputRouterTest, APressAndReleaseOnOneControlIsATap) {
    input.press(0, {620, 320}, 0);
    input.release(0, {625, 322}, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"begin far 620", "end far 625", "tap far"}));
}

TEST_F(InputRouterTest, TheTopmostObjectTakesTheEventAndWhatItCoversDoesNot) {
    input.press(0, {75, 75}, 0);  // inside both buttons
    input.release(0, {75, 75}, 10);
    EXPECT_EQ(log.back(), "tap over");
    EXPECT_EQ(input.hitTest({10, 10}, EventKind::Tap), &get<Node>("under"));
    EXPECT_EQ(input.hitTest({130, 130}, EventKind::Tap), nullptr);  // the panel covers "over" there
    EXPECT_EQ(input.hitTest({400, 20}, EventKind::Tap), nullptr);
}

struct NoTapCase {
    const char* what;
    Point releaseAt;
    Point movedThrough;
    InputRouter::Millis releaseTime;
};

TEST_F(InputRouterTest, NoTapWhenTheFingerSlipsLeavesOrHoldsTooLong) {
    const NoTapCase cases[] = {
        {"released on another control", {650, 350}, {650, 350}, 10},
        {"moved off and back", {620, 320}, {620, 380}, 10},
        {"released off every control", {400, 20}, {400, 20}, 10},
        {"held too long", {620, 320}, {620, 320}, InputRouter::tapTime + 1},
    };
    for (const NoTapCase& c : cases) {
        log.clear();
        input.press(0, {620, 320}, 0);
        input.move(0, c.movedThrough);
        input.release(0, c.releaseAt, c.releaseTime);
        for (const std::string& entry : log) EXPECT_EQ(entry.rfind("tap", 0), std::string::npos) << c.what;
    }
}

TEST_F(InputRouterTest, ASecondFingerNeitherCompletesNorCancelsTheFirstOnesTap) {
    input.press(1, {620, 320}, 0);
    input.press(2, {20, 20}, 5);
    input.release(2, {400, 20}, 10);  // finger 2 slides off "under": no tap
    input.release(1, {621, 321}, 20);
    std::vector<std::string> taps;
    for (const std::string& entry : log)
        if (entry.rfind("tap", 0) == 0) taps.push_back(entry);
    EXPECT_EQ(taps, (std::vector<std::string>{"tap far"}));
}

TEST(InputModeGate, NothingReachesControlsBeforeTheTouchPointModeIsSelected) {
    RecordingFonts fonts;
    FontCatalog catalog = FontCatalog::load(BODYGUIDE_FIXTURES "/fonts.json");
    SceneLoader loader(".", catalog);
    Stage stage(fonts);
    stage.start(loader.loadText(sceneText, "input.json"));
    int events = 0;
    Node& far = *stage.find("far");
    for (EventKind kind : {EventKind::Tap, EventKind::TouchBegin, EventKind::TouchEnd})
        far.attach(kind, "count", [&](const Event&) { ++events; });
    InputRouter input(stage);
    input.press(0, {620, 320}, 0);
    input.release(0, {620, 320}, 10);
    EXPECT_EQ(events, 0);
    stage.selectTouchPointMode();
    input.press(0, {620, 320}, 0);
    input.release(0, {620, 320}, 10);
    EXPECT_EQ(events, 3);
}

TEST_F(InputRouterTest, AControlDiscardedByTheTouchBeginIsNotTapped) {
    Node& far = get<Node>("far");
    far.attach(EventKind::TouchBegin, "leave", [this](const Event&) { stage.start(loader.load("four.json")); });
    input.press(0, {620, 320}, 0);
    input.release(0, {620, 320}, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"begin far 620"}));
}

}  // namespace
}  // namespace bodyguide::testing

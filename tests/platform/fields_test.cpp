// Number fields, the scrolling text view and drag panels, driven as the platform drives them.
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/views/scene_fixture.h"
#include "views/fields.h"

namespace bodyguide::testing {
namespace {

std::string article(int paragraphs) {
    std::string out;
    for (int i = 0; i < paragraphs; ++i) {
        if (i) out += ",";
        out += R"("يعد الإحماء قبل التمرين خطوة أساسية لتجهيز العضلات والمفاصل وتقليل خطر الإصابة")";
    }
    return out;
}

std::string sceneText(int paragraphs) {
    return R"({"pageCount": 1, "fonts": ["Font3_12"], "objects": [
      {"kind": "number-field", "name": "f1", "pages": 1, "x": 10, "y": 10,
       "look": {"width": 120, "height": 40, "style": {"family": "ae_AlMohanad", "size": 26, "weight": "normal",
                "colour": "#000000", "lineHeight": 100, "align": "center", "last": "end"}, "paragraphs": [""]}},
      {"kind": "scroll-text", "name": "tg1", "pages": 1, "x": 200, "y": 0,
       "block": {"width": 500, "height": 300, "style": {"family": "ae_AlMohanad", "size": 30, "weight": "normal",
                 "colour": "#ffffff", "lineHeight": 100, "align": "justify", "last": "end"}, "paragraphs": [)" +
           article(paragraphs) + R"(]}},
      {"kind": "view", "name": "table", "pages": 1, "x": 0, "y": 100, "view": {"pageCount": 1, "objects": [
        {"kind": "drag-panel", "name": "j1", "pages": 1, "x": 0, "y": 0, "width": 150, "height": 900, "file": "t.png"}]}}
    ]})";
}

class FieldsTest : public ::testing::Test {
protected:
    void start(int paragraphs) {
        stage.start(loader.loadText(sceneText(paragraphs), "fields.json"));
        stage.selectTouchPointMode();
    }
    template <class T>
    T& get(const char* name) {
        return *dynamic_cast<T*>(stage.find(name));
    }

    Engine engine{BODYGUIDE_BUILT_CONTENT, 30};
    Stage& stage = engine.stage;
    SceneLoader& loader = engine.loader;
    InputRouter& input = engine.input;
};

TEST_F(FieldsTest, ANumberFieldTakesTypingAtItsCaretAndClears) {
    start(1);
    auto& field = get<NumberField>("f1");
    EXPECT_TRUE(field.isEmpty());
    input.press(0, {20, 20}, 0);
    input.release(0, {20, 20}, 10);
    ASSERT_EQ(stage.focused(), &field);
    field.insert("75");
    field.moveCaret(-1);
    field.insert(".");
    EXPECT_EQ(field.text(), "7.5");
    field.moveCaret(5);
    field.backspace();
    EXPECT_EQ(field.text(), "7.");
    field.setText("٧٠");  // two Arabic-Indic digits, two bytes each
    field.backspace();
    EXPECT_EQ(field.text(), "٧");
    EXPECT_EQ(field.shown().plainText(), "٧");
    field.setText(" ");
    EXPECT_FALSE(field.isEmpty());
    field.clear();
    EXPECT_TRUE(field.isEmpty());
    EXPECT_EQ(field.shown().paragraphs.front().align, Align::Center);  // typed text keeps the look
    input.press(0, {600, 400}, 20);
    input.release(0, {600, 400}, 30);
    EXPECT_EQ(stage.focused(), nullptr);
}

TEST_F(FieldsTest, ScrollingIsKeptBetweenLine1AndTheLastPosition) {
    start(20);
    auto& view = get<ScrollTextView>("tg1");
    const int last = view.lastPosition();
    ASSERT_GT(last, 6);
    view.setFirstVisibleLine(view.firstVisibleLine() - 5);
    EXPECT_EQ(view.firstVisibleLine(), 1);
    for (int i = 0; i < 100; ++i) view.setFirstVisibleLine(view.firstVisibleLine() + 5);
    EXPECT_EQ(view.firstVisibleLine(), last);
    view.setFirstVisibleLine(view.firstVisibleLine() - 5);
    EXPECT_EQ(view.firstVisibleLine(), last - 5);
    // At the last position the final line has come into view and not a line more.
    std::vector<double> tops = engine.text.lineTops(view.block());
    const double room = view.block().height - 2 * TextBlock::innerMargin;
    EXPECT_LE(engine.text.contentBottom(view.block()) - tops[static_cast<std::size_t>(last - 1)], room);
    EXPECT_GT(engine.text.contentBottom(view.block()) - tops[static_cast<std::size_t>(last - 2)], room);
}

TEST_F(FieldsTest, AShortTextThatFitsStaysOnLine1) {
    start(1);
    auto& view = get<ScrollTextView>("tg1");
    EXPECT_EQ(view.lastPosition(), 1);
    view.setFirstVisibleLine(6);
    EXPECT_EQ(view.firstVisibleLine(), 1);
}

class DragTest : public FieldsTest {
protected:
    void SetUp() override {
        start(1);
        auto& panel = get<DragPanel>("j1");
        panel.attach(EventKind::TouchBegin, "begin", [&panel](const Event& e) { panel.startDrag(e, Rect{0, 0, 0, -500}); });
        panel.attach(EventKind::TouchEnd, "end", [&panel](const Event& e) { panel.stopDrag(e.touchId); });
    }
};

TEST_F(DragTest, APanelFollowsItsFingerVerticallyWithinItsBounds) {
    auto& panel = get<DragPanel>("j1");
    input.press(1, {50, 300}, 0);  // 200 below the panel's top: that offset is kept
    input.move(1, {90, 250});
    EXPECT_EQ(panel.position().x, 0);
    EXPECT_EQ(panel.position().y, -50);
    input.move(1, {50, -900});
    EXPECT_EQ(panel.position().y, -500);  // the highest it can be pulled
    input.move(1, {50, 900});
    EXPECT_EQ(panel.position().y, 0);  // the lowest
    input.move(1, {50, 200});
    input.release(1, {50, 200}, 100);
    EXPECT_EQ(panel.position().y, -100);
    input.move(1, {50, 300});
    EXPECT_EQ(panel.position().y, -100);  // the drag ended with its finger
}

TEST_F(DragTest, ASecondFingerDoesNotMoveOrReleaseAPanelItDoesNotHold) {
    auto& panel = get<DragPanel>("j1");
    input.press(1, {50, 300}, 0);
    input.press(2, {400, 450}, 0);  // elsewhere
    input.move(2, {400, 100});
    EXPECT_EQ(panel.position().y, 0);
    input.release(2, {400, 100}, 10);
    input.move(1, {50, 200});
    EXPECT_EQ(panel.position().y, -100);
    EXPECT_TRUE(panel.dragging());
}

}  // namespace
}  // namespace bodyguide::testing

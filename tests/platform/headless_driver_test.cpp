// The headless driver on the demo scene: commands, the state line, shots and script errors.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine.h"
#include "tests/platform/demo_scene.h"
#include "views/font_catalog.h"
#include "views/paged_view.h"
#include "views/scene_loader.h"
#include "views/view_kinds.h"

namespace bodyguide {
namespace {

class HeadlessDriverTest : public ::testing::Test {
protected:
    HeadlessDriverTest() {
        installDemoBehaviours(stage);
        stage.start(loader.load(demoSceneFile));
    }

    struct Run {
        int code;
        std::string out, errors;
    };

    Run run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, errors;
        int code = driver.run(in, out, errors);
        return {code, out.str(), errors.str()};
    }

    nlohmann::json lastState(const std::string& script) {
        Run r = run(script + "\nstate\n");
        EXPECT_EQ(r.code, 0) << r.errors;
        std::istringstream lines(r.out);
        std::string line, last;
        while (std::getline(lines, line)) last = line;
        return nlohmann::json::parse(last);
    }

    Engine engine{BODYGUIDE_BUILT_CONTENT, 30};
    Stage& stage = engine.stage;
    SceneLoader loader{BODYGUIDE_FIXTURES, engine.catalog};
    HeadlessDriver& driver = engine.driver;
};

TEST_F(HeadlessDriverTest, TheStateLineNamesScreenTickAndLiveViews) {
    nlohmann::json state = lastState("tick 3\ntap demoNext\ntap demoNext");
    EXPECT_EQ(state["screen"], 3);
    EXPECT_EQ(state["tick"], 3);
    EXPECT_EQ(state["views"]["demoPanel"], (nlohmann::json{{"page", 1}, {"moving", false}}));
    EXPECT_EQ(state["texts"]["demoResult"], "");
    for (const char* key : {"fields", "scroll", "drag"}) EXPECT_TRUE(state[key].is_object()) << key;
    for (const char* key : {"opened", "ads", "modules"}) EXPECT_TRUE(state[key].is_array()) << key;
}

TEST_F(HeadlessDriverTest, TapsByNameAndByPointReachTheirControls) {
    // demoNext stands at (16, 412) 56 x 56; the toggle on screen 3 at (740, 270) 44 x 44.
    nlohmann::json state = lastState("tap 40 440\ntap 40 440\ntap 760 290\ntap demoCount\ntap demoCount\ntap 5 5");
    EXPECT_EQ(state["screen"], 3);
    EXPECT_EQ(state["views"]["demoPanel"]["page"], 2);
    EXPECT_EQ(state["texts"]["demoResult"], "2");
}

// Two overlapping buttons (the later on top), one covered by a panel, one that takes only
// touch-begins; every event each of them takes is logged.
class FingerScene : public HeadlessDriverTest {
protected:
    FingerScene() {
        stage.start(loader.loadText(R"({"pageCount": 1, "objects": [
          {"kind": "button", "name": "under", "pages": 1, "x": 0, "y": 0, "width": 100, "height": 100, "face": {"icon": "next"}},
          {"kind": "button", "name": "over", "pages": 1, "x": 50, "y": 50, "width": 100, "height": 100, "face": {"icon": "back"}},
          {"kind": "button", "name": "hidden", "pages": 1, "x": 300, "y": 0, "width": 100, "height": 100, "face": {"icon": "next"}},
          {"kind": "panel", "pages": 1, "x": 280, "y": 0, "width": 150, "height": 150, "colour": "#000000"},
          {"kind": "button", "name": "scroller", "pages": 1, "x": 600, "y": 300, "width": 100, "height": 100, "face": {"icon": "clear"}},
          {"kind": "button", "name": "bare", "pages": 1, "x": 600, "y": 0, "width": 100, "height": 100, "face": {"icon": "clear"}}
        ]})", "fingers.json"));
        stage.selectTouchPointMode();
        for (const char* name : {"under", "over", "hidden"}) {
            stage.find(name)->attach(EventKind::Tap, "tap", [this, name](const Event& e) {
                log.push_back(std::string("tap ") + name + " by " + std::to_string(e.touchId));
            });
        }
        stage.find("scroller")->attach(EventKind::TouchBegin, "begin", [this](const Event&) { log.push_back("begin scroller"); });
    }
    std::vector<std::string> log;
};

TEST_F(FingerScene, TapByNameIsAFingersTapThatFailsNamingWhatTookIt) {
    const struct {
        const char* line;
        const char* error;  // empty: the named control took it
        std::vector<std::string> log;
    } cases[] = {
        {"tap over", "", {"tap over by 0"}},
        {"tap under", "line 1: the tap at (50, 50) is taken by \"over\", not \"under\"\n", {"tap over by 0"}},
        {"tap hidden", "line 1: the tap at (350, 50) reaches no control: an unnamed object is drawn over \"hidden\"\n", {}},
        {"tap bare", "line 1: the tap at (650, 50) reaches no control: \"bare\" takes no tap\n", {}},
        {"tap scroller", "", {"begin scroller"}},  // a control acting at touch-begin takes it too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        log.clear();
        Run r = run(std::string(c.line) + "\n");
        EXPECT_EQ(r.code, *c.error ? 2 : 0);
        EXPECT_EQ(r.errors, c.error);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(FingerScene, EachFingerIsTrackedApartAndTapsUseAFingerThatIsNotDown) {
    Run r = run("down 10 10\ndown over 1\ntap 20 20\nup over 1\nup 10 10 0\n");
    EXPECT_EQ(r.code, 0) << r.errors;
    // Finger 0 is held on "under", so the tap between goes with finger 2: it ends nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"tap under by 2", "tap over by 1", "tap under by 0"}));
}

TEST_F(FingerScene, FingerIdsAreWholeNumbersUpTo99) {
    const struct {
        std::string line, message;
    } cases[] = {
        {"down 10 10 x", "down needs a finger ID from 0 to 99, not \"x\""},
        {"move 10 10 100", "move needs a finger ID from 0 to 99, not \"100\""},
        {"up 10 10 -1", "up needs a finger ID from 0 to 99, not \"-1\""},
        {"up over 1.5", "up needs a finger ID from 0 to 99, not \"1.5\""},
        {"down over 1 2", "down needs a control name and at most a finger ID"},
        {"tap 10 10 1", "tap needs X and Y stage coordinates"},
        {"tap over 1", "tap needs one control name, or X and Y"},
        {"drag over 0 10 1 2", "drag needs a name, finite DX and DY, and at most a finger ID"},
        {"drag over 0 10 y", "drag needs a finger ID from 0 to 99, not \"y\""},
    };
    for (const auto& c : cases) {
        Run r = run(c.line + "\n");
        EXPECT_EQ(r.code, 2) << c.line;
        EXPECT_EQ(r.errors, "line 1: " + c.message + "\n");
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(HeadlessDriverTest, ADragOffTheControlIsNoTap) {
    nlohmann::json state = lastState("down 40 440\nmove 200 300\nup 200 300");
    EXPECT_EQ(state["screen"], 1);
}

TEST_F(HeadlessDriverTest, ShotWritesAStageSizedPng) {
    std::string file = ::testing::TempDir() + "/driver-shot.png";
    std::filesystem::remove(file);
    ASSERT_EQ(run("shot " + file + "\n").code, 0);
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 800);
    EXPECT_EQ(cairo_image_surface_get_height(png), 480);
    cairo_surface_destroy(png);
}

TEST_F(HeadlessDriverTest, TheFirstCommandThatCannotBeCarriedOutStopsWithItsLine) {
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {"tick\n\n# a comment\njump 3\nstate\n", "line 4: unknown command \"jump\"\n"},
        {"tap nothere\n", "line 1: no control named \"nothere\" is shown\n"},
        {"tick 2\ntick x\n", "line 2: tick needs a whole number of ticks, not \"x\"\n"},
        {"tap 1 2 3\n", "line 1: tap needs X and Y stage coordinates\n"},
        {"type adwa1 80\n", "line 1: no number field named \"adwa1\" is shown\n"},
        {"shot /nonexistent-folder/x.png\n", "line 1: cannot write \"/nonexistent-folder/x.png\"\n"},
        {"state now\n", "line 1: state takes nothing\n"},
    };
    for (const auto& c : cases) {
        Run r = run(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_EQ(r.errors, c.message);
        EXPECT_TRUE(r.out.empty()) << c.script;  // nothing after the failing line ran
    }
}

TEST_F(HeadlessDriverTest, TypeHandsTheRestOfTheLineToTheField) {
    EXPECT_EQ(lastState("tap demoNext\ntap demoNext\ntype demoField  7.5 ")["fields"]["demoField"], " 7.5 ");
    EXPECT_EQ(lastState("type demoField")["fields"]["demoField"], "");
}

TEST_F(HeadlessDriverTest, CommandsPastTheirBoundsAreRefusedBeforeAnythingRuns) {
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"tick 1000001", "tick takes at most 1000000 ticks at a time, not \"1000001\""},
        {"tick 99999999999999999999", "tick takes at most 1000000 ticks at a time, not \"99999999999999999999\""},
        {"tick -99999999999999999999", "tick needs a whole number of ticks, not \"-99999999999999999999\""},
        {"tap nan nan", "tap needs finite numbers for X and Y, not \"nan\""},
        {"tap inf 0", "tap needs finite numbers for X and Y, not \"inf\""},
        {"tap 40 -infinity", "tap needs finite numbers for X and Y, not \"-infinity\""},
        {"down NaN 440", "down needs finite numbers for X and Y, not \"NaN\""},
        {"move 40 1e999", "move needs finite numbers for X and Y, not \"1e999\""},
        {"up 0x10 440", "up needs finite numbers for X and Y, not \"0x10\""},
        {"tap 40,5 440", "tap needs finite numbers for X and Y, not \"40,5\""},
    };
    for (const auto& c : cases) {
        Run r = run(c.line + "\nstate\n");
        EXPECT_EQ(r.code, 2) << c.line;
        EXPECT_EQ(r.errors, "line 1: " + c.message + "\n");
        EXPECT_TRUE(r.out.empty()) << c.line;
    }
    EXPECT_EQ(stage.ticks(), 0u);
    EXPECT_EQ(stage.root()->currentPage(), 1) << "no tap reached demoNext at (40, 440)";
    EXPECT_EQ(lastState("tick 1000000")["tick"], 1000000) << "the bound itself is allowed";
}

TEST_F(HeadlessDriverTest, TypeTypesAsAKeyboardWouldUpToTheFieldsCap) {
    std::string sevens;  // Arabic-Indic digits, two bytes each
    for (int i = 0; i < 16; ++i) sevens += "٧";
    const std::string toField = "tap demoNext\ntap demoNext\ntype demoField ";
    EXPECT_EQ(lastState(toField + std::string(40, '1'))["fields"]["demoField"], std::string(32, '1'));
    EXPECT_EQ(lastState(toField + "1" + sevens)["fields"]["demoField"], "1" + sevens.substr(2))
        << "cut after the last whole character that fits";
}

TEST_F(HeadlessDriverTest, TypeRefusesTextThatIsNotValidUtf8AndTheFieldKeepsItsText) {
    Run r = run("tap demoNext\ntap demoNext\ntype demoField 75\ntype demoField \xff\nstate\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.errors, "line 4: the text typed into \"demoField\" is not valid UTF-8; the field keeps its text\n");
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(lastState("")["fields"]["demoField"], "75");
}

TEST_F(HeadlessDriverTest, TheStateLineWritesBadBytesInCodeSetTextsAsReplacementCharacters) {
    run("tap demoNext\ntap demoNext\n");
    auto* result = stage.root()->findBlock("demoResult");
    ASSERT_NE(result, nullptr);
    result->replaceText("7\xff\xfe");
    EXPECT_EQ(lastState("")["texts"]["demoResult"], "7\uFFFD\uFFFD");
}

}  // namespace
}  // namespace bodyguide

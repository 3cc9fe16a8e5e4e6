// The article reader on a fixture of two articles: scroll steps of five laid-out lines, clamped at
// both ends, acting at the moment a finger goes down, and the article file's faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cairo.h>

#include <sstream>

#include "articles/article_reader.h"
#include "platform/engine.h"
#include "views/content_error.h"
#include "views/fields.h"
#include "views/paged_view.h"

namespace bodyguide {
namespace {

constexpr const char* fixtures = BODYGUIDE_FIXTURES "/articles";

class ArticleReaderTest : public ::testing::Test {
protected:
    ArticleReaderTest() {
        addArticleKind(loader);
        installArticleReader(stage);
        stage.start(loader.load("reader.json"));
        stage.selectTouchPointMode();
    }

    PagedView& reader() { return *stage.root()->findAs<PagedView>("vie1"); }
    ScrollTextView& field() { return *reader().findAs<ScrollTextView>("tg1"); }
    int line() { return field().firstVisibleLine(); }

    // A finger down on a scroll control, held, then lifted.
    void press(const char* control) {
        Node& target = *stage.find(control);
        const Rect box = target.bounds();
        const Point centre{box.x + box.width / 2, box.y + box.height / 2};
        engine.input.press(0, centre, 0);
        pressed = line();
        engine.input.move(0, {centre.x + 2, centre.y + 2});
        engine.input.release(0, centre, 400);
    }

    Engine engine{BODYGUIDE_BUILT_CONTENT, 30};
    Stage& stage = engine.stage;
    SceneLoader loader{fixtures, engine.catalog};
    int pressed = 0;  // the first visible line while the finger was still down
};

TEST_F(ArticleReaderTest, EachTouchBeginStepsFiveLinesAndTheEndsClamp) {
    const int last = field().lastPosition();
    ASSERT_GT(last, 20);  // the long fixture runs well past its box
    EXPECT_EQ(line(), 1);
    press("tagz1");
    EXPECT_EQ(line(), 1);
    press("tagz2");
    EXPECT_EQ(pressed, 6);  // moved as the finger went down, not on the lift
    EXPECT_EQ(line(), 6);
    press("tagz2");
    EXPECT_EQ(line(), 11);
    press("tagz1");
    press("tagz1");
    EXPECT_EQ(line(), 1);  // 6 - 5 - 5 stops at 1
    for (int i = 0; i < 40; ++i) press("tagz2");
    EXPECT_EQ(line(), last);
    press("tagz1");
    EXPECT_EQ(line(), last - 5);  // no overshoot was kept
}

// One spare moment between two steps lays out what the next step brings into view: the step and
// its frame lay out nothing.
TEST_F(ArticleReaderTest, SpareTimeLaysOutTheNextStepAhead) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
    auto frame = [&] {
        cairo_t* cr = cairo_create(surface);
        engine.renderer.drawWhole(cr, stage);
        cairo_destroy(cr);
    };
    frame();
    const auto layout = engine.text.layout(field().block());
    ASSERT_LT(layout->paragraphsLaidOut(), layout->paragraphCount()) << "the fixture runs past its box";
    for (int step = 1; step <= 8; ++step) {
        engine.text.layOutAhead();
        const std::size_t before = layout->paragraphsLaidOut();
        press("tagz2");
        frame();
        EXPECT_EQ(line(), 1 + 5 * step);
        EXPECT_EQ(layout->paragraphsLaidOut(), before) << "step " << step;
    }
    cairo_surface_destroy(surface);
}

// While one article is shown, spare time lays out the first lines of the others (reading their
// files first, as the program reads them when shown): opening one then lays out nothing for its
// first frame. Only the lines its box shows are laid out ahead, not the whole article.
TEST_F(ArticleReaderTest, SpareTimeLaysOutTheFirstLinesOfTheOtherArticles) {
    for (const bool filesWhenShown : {false, true}) {
        SCOPED_TRACE(filesWhenShown ? "files read when shown" : "files read at once");
        SceneLoader fresh{fixtures, engine.catalog};
        fresh.readFilesWhenShown(filesWhenShown);
        addArticleKind(fresh);
        engine.text.forgetSharedLayouts();
        stage.start(fresh.load("reader.json"));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
        auto frame = [&] {
            cairo_t* cr = cairo_create(surface);
            engine.renderer.draw(cr, stage);
            cairo_destroy(cr);
        };
        const ObjectSpec* longArticle = nullptr;  // page 1's field, or the file that makes it
        for (const auto& object : reader().spec().objects)
            if (object->pages.contains(1) && (dynamic_cast<const ScrollTextSpec*>(object.get()) || dynamic_cast<const WhenShownSpec*>(object.get())))
                longArticle = object.get();
        ASSERT_NE(longArticle, nullptr);
        reader().goToPage(2);  // the short article; the long one waits on page 1
        engine.useSpareTime();
        EXPECT_FALSE(engine.text.prepared(longArticle)) << "spare time taken before the frame that is due";
        frame();
        for (int moment = 0; moment < 3; ++moment) engine.useSpareTime();
        reader().goToPage(1);
        const auto layout = engine.text.layout(field().block());
        const std::size_t ahead = layout->paragraphsLaidOut();
        EXPECT_GT(ahead, 0u);
        EXPECT_LT(ahead, layout->paragraphCount());
        frame();
        cairo_surface_destroy(surface);
        EXPECT_EQ(layout->paragraphsLaidOut(), ahead) << "the first frame laid out more";
    }
}

TEST_F(ArticleReaderTest, ATextThatFitsMovesOnNeitherControl) {
    reader().goToPage(2);
    EXPECT_EQ(field().lastPosition(), 1);
    press("tagz2");
    EXPECT_EQ(line(), 1);
    press("tagz1");
    EXPECT_EQ(line(), 1);
}

TEST_F(ArticleReaderTest, ArticleOneChosenAgainStillStepsFive) {
    reader().goToPage(2);
    reader().goToPage(1);  // page 1's entry action runs again
    press("tagz2");
    EXPECT_EQ(line(), 6);
}

TEST_F(ArticleReaderTest, ATouchThatSlidesOntoAControlMovesNothing) {
    Node& down = *stage.find("tagz2");
    const Rect box = down.bounds();
    engine.input.press(0, {400, 240}, 0);
    engine.input.move(0, {box.x + 10, box.y + 10});
    engine.input.release(0, {box.x + 10, box.y + 10}, 100);
    EXPECT_EQ(line(), 1);
}

// Through the driver: each finger's touch-begin on a control steps at once, whichever finger is
// already down, and no lift moves anything; `tap` steps as a finger's tap does.
TEST_F(ArticleReaderTest, TwoFingersEachStepAsTheyGoDown) {
    const struct {
        const char* line;
        int shows;
    } steps[] = {{"down tagz2", 6},   {"down tagz2 1", 11}, {"up tagz2 1", 11}, {"down tagz1 1", 6},
                 {"up tagz2", 6},     {"up tagz1 1", 6},    {"tap tagz2", 11},  {"tap tagz1", 6}};
    for (const auto& step : steps) {
        std::istringstream script(std::string(step.line) + "\n");
        std::ostringstream out, errors;
        EXPECT_EQ(engine.driver.run(script, out, errors), 0) << errors.str();
        EXPECT_EQ(line(), step.shows) << step.line;
    }
}

TEST_F(ArticleReaderTest, ArticleFileFaultsNameTheFileAndPath) {
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"tab.json", "tab.json: /paragraphs/1/text: holds the control character U+0009"},
        {"badlast.json", "badlast.json: /paragraphs/0/last: \"middle\" is not one of center, end"},
        {"extra.json", "extra.json: /paragraphs/0: unknown key \"colour\""},
        {"missing.json", "missing.json: cannot be read"},
    };
    for (const auto& c : cases) {
        const std::string scene = R"({"pageCount": 1, "fonts": ["Font3_12"], "objects": [{"kind": "article", "name": "tg1",
            "pages": 1, "x": 0, "y": 0, "file": ")" + std::string(c.file) + R"(", "look": {"width": 700, "height": 380,
            "style": {"family": "ae_AlMohanad", "size": 30, "weight": "normal", "colour": "#ffffff", "lineHeight": 100,
                      "align": "justify", "last": "end"}, "paragraphs": [""]}}]})";
        try {
            loader.loadText(scene, "reader.json");
            ADD_FAILURE() << "loaded " << c.file;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.expected));
            EXPECT_THAT(e.what(), ::testing::HasSubstr("named at reader.json: /objects/0/file"));
        }
    }
}

}  // namespace
}  // namespace bodyguide

// The calorie tables and the programmes on the real main view: which page each entry opens, the
// drag within each panel's bounds, touches that must not move anything, and bad table files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/input_router.h"
#include "sections/drag_tables.h"
#include "tests/shell/shell_fixture.h"
#include "views/content_error.h"
#include "views/fields.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide::testing {
namespace {

// Page of the viewer -> panel and its travel.
const std::map<int, std::pair<std::string, double>> panels{
    {1, {"j1", 800}}, {2, {"j2", 755}}, {4, {"j3", 1850}}, {5, {"j4", 600}}, {6, {"j5", 920}}, {9, {"j6", 610}},
    {11, {"j8", 400}}, {12, {"j9", 450}}, {13, {"j10", 300}}, {14, {"j11", 250}}, {16, {"j12", 600}}};

class DragTablesTest : public ShellFixture {
protected:
    void openTable(int k) {
        main().goToPage(screen::mainMenu);
        tap("mailn8");
        tap("sarat" + std::to_string(k));
    }
    DragPanel& panel(const std::string& name) { return get<DragPanel>(name); }
    Point centreOf(const std::string& name) {
        const Rect r = panel(name).visibleArea();
        const Rect b = panel(name).bounds();
        const double top = std::max(r.y, b.y), bottom = std::min(r.y + r.height, b.y + b.height);
        return {b.x + b.width / 2, (top + bottom) / 2};
    }
    // One finger down on the panel, moved by (dx, dy) in steps, and lifted.
    void drag(const std::string& name, double dx, double dy, int finger = 0) {
        const Point from = centreOf(name);
        app.input().press(finger, from, 0);
        for (int step = 1; step <= 10; ++step) app.input().move(finger, {from.x + dx * step / 10, from.y + dy * step / 10});
        app.input().release(finger, {from.x + dx, from.y + dy}, 100);
    }
};

// Entry K opens page K, whose title reads as the entry does.
TEST_F(DragTablesTest, EveryEntryOpensItsTablePageUnderItsOwnName) {
    for (int k = 1; k <= 17; ++k) {
        SCOPED_TRACE("sarat" + std::to_string(k));
        main().goToPage(screen::mainMenu);
        tap("mailn8");
        const std::string entry = get<LabelButton>("sarat" + std::to_string(k)).label().plainText();
        tap("sarat" + std::to_string(k));
        EXPECT_EQ(screen(), screen::calorieTable);
        EXPECT_EQ(get("gadwel1").currentPage(), k);
        std::string title;
        get("gadwel1").forEachChild([&](Node& child) {
            if (auto* text = dynamic_cast<TextNode*>(&child)) title = text->block().plainText();
        });
        EXPECT_EQ(entry, title);
    }
}

TEST_F(DragTablesTest, EachPanelMovesOnlyVerticallyWithinItsTravel) {
    for (const auto& [page, entry] : panels) {
        const auto& [name, travel] = entry;
        SCOPED_TRACE(name);
        openTable(page);
        EXPECT_EQ(panel(name).position().y, 0);
        drag(name, 0, -(travel + 500));
        EXPECT_EQ(panel(name).position().y, -travel);
        // At full travel the table's last row, its source line, is in view above the stage's edge.
        const Rect shown = panel(name).visibleArea(), table = panel(name).bounds();
        EXPECT_LE(table.y + table.height, shown.y + shown.height);
        EXPECT_LE(shown.y + shown.height, Stage::height);
        drag(name, 120, 2 * travel);  // sideways and down past the end
        EXPECT_EQ(panel(name).position().x, 0);
        EXPECT_EQ(panel(name).position().y, 0);
        drag(name, 0, -100);
        drag(name, 0, 0);  // a tap leaves it where it was
        EXPECT_EQ(panel(name).position().y, -100);
    }
}

TEST_F(DragTablesTest, PagesWithoutAPanelMoveNothing) {
    for (int page : {3, 7, 8, 10, 15, 17}) {
        openTable(page);
        const Point inside{400, 250};
        app.input().press(0, inside, 0);
        app.input().move(0, {400, 100});
        app.input().release(0, {400, 100}, 50);
        get("gadwel1").forEachChild([&](Node& child) {
            if (auto* table = dynamic_cast<DragPanel*>(&child)) {
                EXPECT_EQ(table->position().y, 0) << page;
            }
        });
    }
}

TEST_F(DragTablesTest, OnlyTheFingerThatBeganTheDragEndsIt) {
    openTable(4);
    const Point from = centreOf("j3");
    app.input().press(0, from, 0);
    app.input().press(1, {from.x + 100, from.y}, 0);
    app.input().release(1, {from.x + 100, from.y}, 10);  // the other finger lifts
    app.input().move(0, {from.x, from.y - 300});
    EXPECT_EQ(panel("j3").position().y, -300);
    app.input().release(0, {from.x, from.y - 300}, 20);
    app.input().move(0, {from.x, from.y - 600});
    EXPECT_EQ(panel("j3").position().y, -300);
}

// Through the driver, on a calorie table and on a programme panel: a second finger down on the
// panel does not take it over, its moves move nothing, and lifting it leaves the first finger's
// drag going; the first finger's lift ends it.
TEST_F(DragTablesTest, TwoFingersThroughTheDriverOnEachKindOfPanel) {
    const struct {
        const char* opening;  // from the main menu
        const char* panel;
        double low;
    } cases[] = {{"tap mailn8\ntap sarat4", "j3", 0}, {"tap mailn3\ntap gad2", "gadwel2", -158.85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        main().goToPage(screen::mainMenu);
        std::istringstream opening(std::string(c.opening) + "\n");
        std::ostringstream out, errors;
        ASSERT_EQ(app.driver().run(opening, out, errors), 0) << errors.str();
        const Point at = *InputRouter::aimPoint(panel(c.panel));
        auto to = [&](double dy) { return std::to_string(at.x) + " " + std::to_string(at.y + dy); };
        const std::pair<std::string, double> steps[] = {
            {"down " + std::string(c.panel), c.low},
            {"down " + std::string(c.panel) + " 1", c.low},
            {"move " + to(-200) + " 1", c.low},
            {"up " + to(-200) + " 1", c.low},
            {"move " + to(-120), c.low - 120},
            {"up " + to(-120), c.low - 120},
            {"move " + to(-300), c.low - 120},
        };
        for (const auto& [line, y] : steps) {
            std::istringstream script(line + "\n");
            ASSERT_EQ(app.driver().run(script, out, errors), 0) << errors.str();
            EXPECT_NEAR(panel(c.panel).position().y, y, 1e-9) << line;
        }
    }
}

TEST_F(DragTablesTest, LeavingDuringADragAndComingBackShowsThePlacedPosition) {
    openTable(1);
    const Point from = centreOf("j1");
    app.input().press(0, from, 0);
    app.input().move(0, {from.x, from.y - 250});
    ASSERT_EQ(panel("j1").position().y, -250);
    tap("back64");  // a second finger on the back control
    app.input().move(0, {from.x, from.y - 400});
    app.input().release(0, {from.x, from.y - 400}, 50);
    ASSERT_EQ(screen(), screen::calorieList);
    tap("sarat1");
    EXPECT_EQ(panel("j1").position().y, 0);
}

// The programmes: each panel held at its own x, between its own bounds.
TEST_F(DragTablesTest, EachProgrammePanelKeepsItsOwnBounds) {
    const struct {
        const char *entry, *panel;
        int page;
        double x, low, travel;
    } programmes[] = {{"gad1", "gadwel1", 2, -956.6, 0, 820}, {"gad2", "gadwel2", 3, -956.35, -158.85, 2310},
                      {"gad3", "gadwel3", 4, -957.75, -146.65, 520}};
    for (const auto& p : programmes) {
        SCOPED_TRACE(p.panel);
        main().goToPage(screen::mainMenu);
        tap("mailn3");
        tap(p.entry);
        ASSERT_EQ(get("gady1").currentPage(), p.page);
        EXPECT_EQ(panel(p.panel).position().x, p.x);
        EXPECT_EQ(panel(p.panel).position().y, p.low);
        drag(p.panel, 300, -(p.travel + 400));  // diagonal, past the end
        EXPECT_EQ(panel(p.panel).position().x, p.x);
        EXPECT_DOUBLE_EQ(panel(p.panel).position().y, p.low - p.travel);
        drag(p.panel, 0, p.travel + 400);
        EXPECT_EQ(panel(p.panel).position().y, p.low);
    }
}

TEST_F(DragTablesTest, ABackTapDuringAProgrammeDragLeavesNoPanelAndNoDrag) {
    main().goToPage(screen::mainMenu);
    tap("mailn3");
    tap("gad1");
    const Point from = centreOf("gadwel1");
    app.input().press(0, from, 0);
    app.input().move(0, {from.x, from.y - 200});
    tap("back42");
    EXPECT_EQ(get("gady1").currentPage(), 1);
    EXPECT_EQ(stage.find("gadwel1"), nullptr);
    app.input().move(0, {from.x, from.y - 300});  // the finger still moving drags nothing
    app.input().release(0, {from.x, from.y - 300}, 50);
    tap("gad1");
    EXPECT_EQ(panel("gadwel1").position().y, 0);  // reopened at its placed position
}

TEST_F(DragTablesTest, ABadTableFileIsAContentErrorNamingFileAndPath) {
    SceneLoader loader(BODYGUIDE_FIXTURES "/tables", app.engine().catalog);
    addTableKinds(loader);
    const struct {
        const char* file;
        const char* expected;
    } cases[] = {
        {"no-fat.json", "no-fat.json: /rows/0: missing field \"fat\""},
        {"negative.json", "negative.json: /rows/1/protein: must not be negative"},
        {"text-figure.json", "text-figure.json: /rows/0/kcal: must be a number"},
        {"bad-code.json", "bad-code.json: /rows/0/code: \"X12\" is not a food code of the data"},
        {"extra-column.json", "extra-column.json: /rows/0: unknown key \"fibre\""},
        // Figures past what 100 g of a food can hold, which would spill out of their cells.
        {"huge-kcal.json", "huge-kcal.json: /rows/1/kcal: must lie between 0 and 1000 (kcal per 100 g)"},
        {"large-kcal.json", "large-kcal.json: /rows/0/kcal: must lie between 0 and 1000 (kcal per 100 g)"},
        {"huge-protein.json", "huge-protein.json: /rows/0/protein: must lie between 0 and 100 (grams per 100 g)"},
        {"control-name.json", "control-name.json: /rows/0/name: holds the control character U+0001"},
    };
    for (const auto& c : cases) {
        const std::string scene = R"({"pageCount": 1, "fonts": ["Font3_12"], "objects": [{"kind": "calorie-table", "pages": 1,
            "x": 0, "y": 0, "width": 776, "file": ")" + std::string(c.file) + R"("}]})";
        try {
            loader.loadText(scene, "tables.json");
            ADD_FAILURE() << "loaded " << c.file;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.expected));
        }
    }
}

}  // namespace
}  // namespace bodyguide::testing

// Every exercise page set as a paged view: what each page shows, which blocks stay while paging,
// the count lines, and the set file's faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "exercises/exercise_set.h"
#include "tests/views/scene_fixture.h"
#include "views/content_error.h"

namespace bodyguide::testing {
namespace {

struct Box {
    double width, height;
};

struct SetCase {
    const char* name;
    int pages;
    Box start, movement, count;
    int startBlocks, movementBlocks, countBlocks;
    double descriptionLineHeight, countLineHeight;
    std::set<int> tenTwelvePages;
};

const SetCase sets[] = {
    {"call1", 9, {522.95, 131.7}, {521.95, 129.75}, {174, 51.8}, 9, 9, 1, 120, 120, {}},
    {"call7", 37, {524.05, 134.6}, {534.65, 126.35}, {155.75, 48.25}, 35, 34, 10, 100, 120, {1, 4, 11, 16, 20, 21, 22, 23, 24}},
    {"call3", 25, {526.4, 134.6}, {533.45, 119.3}, {154.6, 56.9}, 24, 21, 7, 100, 100, {3, 4, 14, 15, 19}},
    {"call8", 20, {524.05, 128.7}, {534.65, 120.45}, {153.45, 47.05}, 18, 15, 6, 100, 100, {4, 5, 6, 7, 8, 11, 12, 20}},
    {"call14", 13, {520.55, 129.9}, {520, 120.45}, {136.95, 56.95}, 12, 10, 1, 100, 100, {}},
    {"call6", 10, {527.55, 134.6}, {532.3, 129.85}, {137, 58.15}, 9, 1, 1, 100, 100, {}},
};

class ExerciseSetTest : public SceneFixture {
protected:
    ExerciseSetTest() : content(FontCatalog::load(BODYGUIDE_CONTENT "/fonts.json")), contentLoader(BODYGUIDE_CONTENT, content) {
        addExerciseSetKind(contentLoader);
        installExerciseSetBehaviour(stage);
    }

    PagedView& place(const std::string& name) {
        stage.start(contentLoader.loadText(
            R"({"pageCount": 1, "objects": [{"kind": "exercise-set", "name": ")" + name + R"(", "file": "exercises/)" + name +
                R"(.json", "pages": 1, "x": 0, "y": 0}]})",
            "screen.json"));
        return get(name);
    }

    FontCatalog content;
    SceneLoader contentLoader;
};

enum Kind { Start, Movement, Count };

// The kind of a shown block, told by its box (each kind has its own box in a set).
int kindOf(const TextNode& text, const SetCase& set) {
    const Box boxes[] = {set.start, set.movement, set.count};
    for (int k = 0; k < 3; ++k)
        if (text.width() == boxes[k].width && text.height() == boxes[k].height) return k;
    return -1;
}

TEST_F(ExerciseSetTest, EveryPageShowsOneBlockOfEachKindAndSpanningBlocksStay) {
    for (const SetCase& set : sets) {
        SCOPED_TRACE(set.name);
        PagedView& view = place(set.name);
        ASSERT_EQ(view.pageCount(), set.pages);
        std::size_t distinct[3] = {0, 0, 0};
        std::vector<std::weak_ptr<Node>> previous(3);
        for (int page = 1; page <= set.pages; ++page) {
            if (page > 1) view.nextPage();
            ASSERT_EQ(view.currentPage(), page);
            std::vector<TextNode*> shown(3, nullptr);
            int pictures = 0;
            view.forEachChild([&](Node& child) {
                if (dynamic_cast<PictureNode*>(&child)) ++pictures;
                auto* text = dynamic_cast<TextNode*>(&child);
                if (!text) return;
                int kind = kindOf(*text, set);
                ASSERT_GE(kind, 0) << "page " << page << ": a block of no kind's box";
                ASSERT_EQ(shown[kind], nullptr) << "page " << page << ": two blocks of kind " << kind;
                shown[kind] = text;
            });
            EXPECT_EQ(pictures, 1) << "page " << page;
            for (int k = 0; k < 3; ++k) {
                ASSERT_NE(shown[k], nullptr) << "page " << page << " lacks kind " << k;
                // A block kept from the page before is the same object; a replaced one is gone.
                if (previous[k].lock().get() != shown[k]) {
                    EXPECT_TRUE(previous[k].expired()) << "page " << page;
                    ++distinct[k];
                }
                previous[k] = shown[k]->shared_from_this();
                const TextRun& run = shown[k]->block().paragraphs.back().runs.front();
                EXPECT_EQ(run.family, "ae_AlMohanad");
                EXPECT_EQ(run.size, 28);
                EXPECT_EQ(run.lineHeight, k == Count ? set.countLineHeight : set.descriptionLineHeight);
                EXPECT_EQ(shown[k]->block().paragraphs.front().lastLine, k == Count ? LastLineAlign::Center : LastLineAlign::End);
            }
            const std::string expectedCount = set.tenTwelvePages.count(page) ? "10-12" : "10-10";
            EXPECT_EQ(shown[Count]->block().plainText(), expectedCount) << "page " << page;
        }
        // Every block is one object: as many distinct objects seen while paging as the set holds.
        // Paging forward meets each block once, so the replacements count the set's blocks.
        EXPECT_EQ(distinct[Start], static_cast<std::size_t>(set.startBlocks));
        EXPECT_EQ(distinct[Movement], static_cast<std::size_t>(set.movementBlocks));
        EXPECT_EQ(distinct[Count], static_cast<std::size_t>(set.countBlocks));
    }
}

TEST_F(ExerciseSetTest, ASetHoldsOnPage1AndPagesWithinItsBounds) {
    PagedView& view = place("call7");
    for (int i = 0; i < 10; ++i) stage.tick();
    EXPECT_EQ(view.currentPage(), 1);
    view.previousPage();
    EXPECT_EQ(view.currentPage(), 1);
    for (int i = 0; i < 40; ++i) view.nextPage();
    EXPECT_EQ(view.currentPage(), 37);
}

TEST_F(ExerciseSetTest, TwoShoulderMovementBlocksBeginOnTheirSecondLine) {
    PagedView& view = place("call7");
    for (int page : {7, 8}) {
        view.goToPage(page);
        const TextNode* movement = nullptr;
        view.forEachChild([&](Node& child) {
            auto* t = dynamic_cast<TextNode*>(&child);
            if (t && kindOf(*t, sets[1]) == Movement) movement = t;
        });
        ASSERT_NE(movement, nullptr);
        const auto& paragraphs = movement->block().paragraphs;
        ASSERT_EQ(paragraphs.size(), 4u) << "page " << page;
        EXPECT_EQ(paragraphs[0].runs[0].text, "");
        EXPECT_FALSE(paragraphs[1].runs[0].text.empty());
        EXPECT_EQ(paragraphs[2].runs[0].text, " ");
        EXPECT_EQ(paragraphs[3].runs[0].text, " ");
    }
}

std::string setFile(const std::string& blocks, int pages = 2) {
    std::string pictures;
    for (int p = 1; p <= pages; ++p) pictures += (p > 1 ? "," : "") + std::string(R"({"page": )") + std::to_string(p) + R"(, "caption": "ص"})";
    return R"({"view": "callX", "pageCount": )" + std::to_string(pages) +
           R"(, "boxes": {"start": [500, 130], "movement": [500, 120], "count": [150, 50]},
              "lineHeight": {"start": 100, "movement": 100, "count": 100}, "pictures": [)" + pictures + R"(], "blocks": [)" + blocks + "]}";
}

TEST_F(ExerciseSetTest, StructuralFaultsOfASetFileAreReported) {
    const std::string s1 = R"({"kind": "start", "pages": [1, 2], "text": "أ"})";
    const std::string m1 = R"({"kind": "movement", "pages": [1, 2], "text": "ب"})";
    const std::string c1 = R"({"kind": "count", "pages": [1, 2], "text": "10-10"})";
    const struct {
        std::string blocks;
        std::string expected;
    } cases[] = {
        {s1 + "," + m1, "/blocks: page 1 has no count block"},
        {m1 + "," + s1 + "," + c1, "/blocks/1: blocks go by first page, then start, movement, count"},
        {s1 + "," + m1 + R"(,{"kind": "count", "pages": [1, 2], "text": "10-11"})", "/blocks/2: a count line reads"},
        {s1 + "," + m1 + "," + c1 + R"(,{"kind": "start", "pages": [2, 2], "text": "ج"})", "/blocks/3: page 2 already has a start block (/blocks/0)"},
        {s1 + "," + m1 + R"(,{"kind": "count", "pages": [1, 3], "text": "10-10"})", "/blocks/2/pages: page range 1 to 3 is outside the set's 2 pages"},
        {s1 + "," + m1 + R"(,{"kind": "tally", "pages": [1, 2], "text": "10-10"})", "/blocks/2/kind: \"tally\" is not one of start, movement, count"},
    };
    for (const auto& c : cases) {
        nlohmann::json json = nlohmann::json::parse(setFile(c.blocks));
        try {
            loadExerciseSet(JsonReader(json, "callX.json"), contentLoader);
            ADD_FAILURE() << "loaded: " << c.expected;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.expected));
        }
    }
}

}  // namespace
}  // namespace bodyguide::testing

// Every exercise page set as a paged view: what each page shows, which blocks stay while paging,
// the count lines, and the set file's faults.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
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
    // A set with a second triple of boxes from this page on (0: one triple for the whole set).
    int secondFrom = 0;
    Box start2{}, movement2{}, count2{};
};

const SetCase sets[] = {
    {"call1", 9, {522.95, 131.7}, {521.95, 129.75}, {174, 51.8}, 9, 9, 1, 120, 120, {}},
    {"call7", 37, {524.05, 134.6}, {534.65, 126.35}, {155.75, 48.25}, 35, 34, 10, 100, 120, {1, 4, 11, 16, 20, 21, 22, 23, 24}},
    {"call3", 25, {526.4, 134.6}, {533.45, 119.3}, {154.6, 56.9}, 24, 21, 7, 100, 100, {3, 4, 14, 15, 19}},
    {"call8", 20, {524.05, 128.7}, {534.65, 120.45}, {153.45, 47.05}, 18, 15, 6, 100, 100, {4, 5, 6, 7, 8, 11, 12, 20}},
    {"call14", 13, {520.55, 129.9}, {520, 120.45}, {136.95, 56.95}, 12, 10, 1, 100, 100, {}},
    {"call6", 10, {527.55, 134.6}, {532.3, 129.85}, {137, 58.15}, 9, 1, 1, 100, 100, {}},
    {"call2", 15, {523.95, 132}, {529.95, 127.95}, {131, 59}, 15, 15, 5, 100, 100, {6, 13, 14}},
    {"call4", 8, {522.9, 132.25}, {529.95, 132.25}, {133.45, 55.8}, 8, 7, 1, 100, 100, {}},
    {"call5", 12, {521.7, 132.25}, {531.1, 127.55}, {146.35, 58.15}, 10, 12, 1, 100, 100, {}},
    {"call9", 13, {524.05, 136.95}, {534.65, 125.15}, {128.7, 54.6}, 10, 13, 5, 100, 100, {3, 4, 11}},
    {"call10", 10, {520.55, 133.45}, {528.75, 127.5}, {136.95, 52.25}, 10, 10, 1, 100, 100, {}},
    {"call15", 10, {519.35, 126.35}, {526.4, 126.35}, {140.5, 56.95}, 10, 9, 3, 100, 100, {4}},
    {"call16", 6, {518.2, 134.6}, {529.95, 122.8}, {131.05, 66.35}, 6, 6, 1, 100, 100, {}},
    {"call17", 13, {521.25, 134}, {529, 131}, {130, 60}, 12, 10, 1, 100, 100, {}},
    {"call11", 7, {524.05, 139.3}, {531.1, 129.9}, {159.3, 49.4}, 7, 5, 1, 100, 100, {}},
    {"call12", 11, {518.15, 128.7}, {526.4, 128.7}, {133.4, 53.4}, 11, 4, 1, 100, 100, {}},
    {"call13", 24, {522.85, 134.6}, {527.55, 126.35}, {134.6, 52.9}, 23, 22, 4, 100, 100, {6, 7, 8},
     18, {520.55, 133.45}, {528.75, 127.5}, {136.95, 52.25}},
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

// The kind of a shown block, told by its box (each kind has its own box in a set, or in the
// set's page range).
int kindOf(const TextNode& text, const SetCase& set, int page) {
    const bool second = set.secondFrom && page >= set.secondFrom;
    const Box boxes[] = {second ? set.start2 : set.start, second ? set.movement2 : set.movement,
                         second ? set.count2 : set.count};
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
                int kind = kindOf(*text, set, page);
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
            if (t && kindOf(*t, sets[1], page) == Movement) movement = t;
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

TEST_F(ExerciseSetTest, TheChestPressTextOfPage4HoldsThreeRunsAndPage5TheSameWithoutTheMiddle) {
    PagedView& view = place("call13");
    auto movementOn = [&](int page) -> const TextBlock& {
        view.goToPage(page);
        const TextNode* movement = nullptr;
        view.forEachChild([&](Node& child) {
            auto* t = dynamic_cast<TextNode*>(&child);
            if (t && kindOf(*t, sets[16], page) == Movement) movement = t;
        });
        if (!movement) throw std::runtime_error("no movement block");
        return movement->block();
    };
    const TextBlock& four = movementOn(4);
    ASSERT_EQ(four.paragraphs.size(), 1u);
    const auto& runs = four.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, "عموديا ");
    EXPECT_EQ(runs[0].text.back(), ' ');
    for (const TextRun& run : runs) {
        EXPECT_EQ(run.family, runs[0].family);
        EXPECT_EQ(run.size, runs[0].size);
        EXPECT_EQ(run.colour, runs[0].colour);
    }
    const std::string withoutMiddle = runs[0].text + runs[2].text;
    EXPECT_EQ(movementOn(5).plainText(), withoutMiddle);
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
        {s1 + "," + m1 + "," + R"({"kind": "count", "pages": [1, 2], "text": "10-10", "colour": "#000000"})", "/blocks/2: unknown key \"colour\""},
        {s1 + "," + m1 + "," + R"({"kind": "count", "pages": [1, 2], "text": "10-10", "last": "start"})",
         "/blocks/2/last: \"start\" is not one of end, center"},
    };
    for (const auto& c : cases) {
        nlohmann::json json = nlohmann::json::parse(setFile(c.blocks));
        try {
            JsonReader set(json, "callX.json");
            loadExerciseSet(set, contentLoader);
            set.rejectUnknownKeys();
            ADD_FAILURE() << "loaded: " << c.expected;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.expected));
        }
    }
}

TEST_F(ExerciseSetTest, BoxRangesMustCoverTheSetAndNoBlockMaySpanTwo) {
    const std::string pictures = R"([{"page": 1, "caption": "ص"}, {"page": 2, "caption": "ص"}])";
    auto file = [&](const std::string& boxes, const std::string& countPages) {
        return R"({"view": "callX", "pageCount": 2, "boxes": )" + boxes +
               R"(, "lineHeight": {"start": 100, "movement": 100, "count": 100}, "pictures": )" + pictures + R"(, "blocks": [
                {"kind": "start", "pages": [1, 1], "text": "أ"}, {"kind": "movement", "pages": [1, 1], "text": "ب"},
                {"kind": "count", "pages": )" + countPages + R"(, "text": "10-10"},
                {"kind": "start", "pages": [2, 2], "text": "ج"}, {"kind": "movement", "pages": [2, 2], "text": "د"})" +
               (countPages == "[1, 1]" ? R"(, {"kind": "count", "pages": [2, 2], "text": "10-12"})" : "") + "]}";
    };
    const std::string triple = R"("start": [500, 130], "movement": [500, 120], "count": [150, 50])";
    const std::string two = R"([{"pages": [1, 1], )" + triple + R"(}, {"pages": [2, 2], )" + triple + "}]";
    const struct {
        std::string json, expected;
    } cases[] = {
        {file(two, "[1, 2]"), "/blocks/2/pages: a block may not span two box ranges"},
        {file(R"([{"pages": [1, 1], )" + triple + "}]", "[1, 1]"), "/boxes: box ranges must cover the set's 2 pages"},
        {file(R"([{"pages": [2, 2], )" + triple + "}]", "[1, 1]"), "/boxes/0/pages: box ranges must follow each other from page 1"},
    };
    for (const auto& c : cases) {
        nlohmann::json json = nlohmann::json::parse(c.json);
        try {
            loadExerciseSet(JsonReader(json, "callX.json"), contentLoader);
            ADD_FAILURE() << "loaded: " << c.expected;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.expected));
        }
    }
    nlohmann::json good = nlohmann::json::parse(file(two, "[1, 1]"));
    EXPECT_NO_THROW(loadExerciseSet(JsonReader(good, "callX.json"), contentLoader));
}

// The description texts of every set against the lengths its page table allows, in words and in
// characters, leaving out the trailing blanks some texts keep: a text that grows past them no
// longer reads as the page it belongs to, or no longer fits its box.
struct Lengths {
    int minWords, maxWords, minChars, maxChars;
};

struct SetLengths {
    const char* name;
    Lengths start, movement;
    bool punctuated = true;
};

const Lengths anyStart{6, 25, 29, 149}, anyMovement{6, 28, 35, 169};
const SetLengths setLengths[] = {
    {"call1", {11, 16, 60, 90}, {12, 21, 64, 122}},   {"call7", {7, 25, 40, 142}, {9, 25, 48, 146}},
    {"call3", {7, 15, 40, 80}, {10, 15, 53, 79}, false}, {"call8", {8, 17, 45, 101}, {11, 20, 62, 118}},
    {"call14", {6, 15, 29, 87}, {6, 19, 35, 102}},    {"call6", {7, 13, 38, 73}, {12, 12, 62, 62}},
    {"call2", anyStart, anyMovement},  {"call4", anyStart, anyMovement},  {"call5", anyStart, anyMovement},
    {"call9", anyStart, anyMovement},  {"call10", anyStart, anyMovement}, {"call11", anyStart, anyMovement},
    {"call12", anyStart, anyMovement}, {"call13", anyStart, anyMovement}, {"call15", anyStart, anyMovement},
    {"call16", anyStart, anyMovement}, {"call17", anyStart, anyMovement},
};

// A block's text: its one text, or its runs or paragraphs one after the other, without the
// blanks around it.
std::string descriptionText(const nlohmann::json& block) {
    std::string text;
    if (block.contains("text")) {
        text = block["text"];
    } else {
        for (const auto& part : block.contains("runs") ? block["runs"] : block["paragraphs"]) text += part.get<std::string>();
    }
    const auto first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

int wordsIn(const std::string& text) {
    std::istringstream in(text);
    int words = 0;
    for (std::string word; in >> word;) ++words;
    return words;
}

int charactersIn(const std::string& utf8) {
    int characters = 0;
    for (unsigned char byte : utf8) characters += (byte & 0xC0) != 0x80;
    return characters;
}

TEST(ExerciseSetTexts, EveryDescriptionKeepsItsSetsLengths) {
    for (const SetLengths& set : setLengths) {
        SCOPED_TRACE(set.name);
        std::ifstream in(std::string(BODYGUIDE_CONTENT "/exercises/") + set.name + ".json");
        const nlohmann::json file = nlohmann::json::parse(in);
        int texts = 0;
        for (const auto& block : file["blocks"]) {
            if (block["kind"] == "count") continue;
            const std::string text = descriptionText(block);
            const Lengths& allowed = block["kind"] == "start" ? set.start : set.movement;
            const int words = wordsIn(text), characters = charactersIn(text);
            SCOPED_TRACE(text);
            EXPECT_GE(words, allowed.minWords);
            EXPECT_LE(words, allowed.maxWords);
            EXPECT_GE(characters, allowed.minChars);
            EXPECT_LE(characters, allowed.maxChars);
            if (!set.punctuated) {
                EXPECT_EQ(text.find("،"), std::string::npos);
            }
            ++texts;
        }
        EXPECT_GT(texts, 0);
    }
}

}  // namespace
}  // namespace bodyguide::testing

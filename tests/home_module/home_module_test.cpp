// The home-exercise module through the host and its real module file: the menu on a fresh load,
// each group's set paged to its ends, repeated visits acting once, unloading on any page (the file
// closed), broken content as a failed load that says why, and the module's content.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/state_report.h"
#include "tests/platform/module_files.h"
#include "tests/shell/shell_fixture.h"
#include "views/module_container.h"
#include "views/paged_view.h"

namespace bodyguide::testing {
namespace {

class HomeModuleTest : public ShellFixture {
protected:
    HomeModuleTest() : ShellFixture(false, true, BODYGUIDE_MODULE_FILE) {}

    // Screen 30 entered from the main menu, the module loaded and shown.
    PagedView& open() {
        main().goToPage(screen::mainMenu);
        tap("mailn9");
        EXPECT_EQ(screen(), screen::homeExercises);
        // The newest container: every entry adds one above the emptied ones of earlier visits.
        ModuleContainer* container = nullptr;
        main().forEachChild([&](Node& child) {
            if (auto* c = dynamic_cast<ModuleContainer*>(&child)) container = c;
        });
        if (!container || !container->moduleView()) throw std::runtime_error("the module did not load");
        return *container->moduleView();
    }
};

TEST_F(HomeModuleTest, AFreshLoadShowsTheMenuAndEachEntryItsGroupOnPageOne) {
    PagedView& module = open();
    EXPECT_EQ(module.currentPage(), 1);
    EXPECT_FALSE(module.moving());
    for (int k = 1; k <= 7; ++k) EXPECT_NE(module.find("wwe" + std::to_string(k)), nullptr) << k;
    EXPECT_EQ(module.find("rtt1"), nullptr);  // no set exists on the menu
    tap("wwe6");
    EXPECT_EQ(module.currentPage(), 7);
    EXPECT_EQ(get("rtt6").currentPage(), 1);
    EXPECT_NE(stage.find("rttr1"), nullptr);  // the host's exit stays reachable
}

TEST_F(HomeModuleTest, EverySetPagesToItsEndsAndBackToTheMenu) {
    const int pages[] = {7, 7, 7, 9, 7, 5, 18};
    PagedView& module = open();
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE("rtt" + std::to_string(k));
        const std::string n = std::to_string(k);
        tap("wwe" + n);
        ASSERT_EQ(module.currentPage(), k + 1);
        PagedView& set = get("rtt" + n);
        EXPECT_EQ(set.pageCount(), pages[k - 1]);
        tap("prv" + n);
        EXPECT_EQ(set.currentPage(), 1);
        for (int i = 0; i < pages[k - 1]; ++i) tap("next" + n);
        EXPECT_EQ(set.currentPage(), pages[k - 1]);
        for (int i = 0; i < pages[k - 1]; ++i) tap("prv" + n);
        EXPECT_EQ(set.currentPage(), 1);
        tap("back" + n);
        EXPECT_EQ(module.currentPage(), 1);
    }
}

TEST_F(HomeModuleTest, EveryPageShowsItsPictureAsAFigure) {
    PagedView& module = open();
    for (int k = 1; k <= 7; ++k) {
        const std::string n = std::to_string(k);
        tap("wwe" + n);
        PagedView& set = get("rtt" + n);
        for (int page = 1; page <= set.pageCount(); ++page, tap("next" + n)) {
            SCOPED_TRACE("rtt" + n + " page " + std::to_string(page));
            const nlohmann::json pictures = describeState(stage, {})["pictures"];
            ASSERT_EQ(pictures.size(), 1u);
            EXPECT_EQ(pictures[0]["drawn"], "figure");
        }
        tap("back" + n);
        ASSERT_EQ(module.currentPage(), 1);
    }
}

TEST_F(HomeModuleTest, RepeatedVisitsLeaveOneTapActingOnce) {
    PagedView& module = open();
    for (int i = 0; i < 10; ++i) {
        tap("wwe2");
        tap("back2");
    }
    tap("wwe2");
    EXPECT_EQ(module.currentPage(), 3);
    tap("next2");
    EXPECT_EQ(get("rtt2").currentPage(), 2);
}

TEST_F(HomeModuleTest, AGroupChosenAgainStartsOnPageOne) {
    PagedView& module = open();
    tap("wwe4");
    for (int i = 0; i < 5; ++i) tap("next4");
    ASSERT_EQ(get("rtt4").currentPage(), 6);
    tap("back4");
    tap("wwe4");
    EXPECT_EQ(module.currentPage(), 5);
    EXPECT_EQ(get("rtt4").currentPage(), 1);
}

TEST_F(HomeModuleTest, LeavingOnAnyPageAndComingBackShowsTheMenu) {
    for (int visit = 0; visit < 5; ++visit) {
        open();
        tap("wwe7");
        for (int i = 0; i < 11; ++i) tap("next7");
        ASSERT_EQ(get("rtt7").currentPage(), 12);
        tap("rttr1");
        EXPECT_EQ(screen(), screen::mainMenu);
        EXPECT_EQ(stage.find("rtt7"), nullptr);
    }
    PagedView& again = open();
    EXPECT_EQ(again.currentPage(), 1);
}

// The exit closes the module file: nothing of its code stays mapped, and the next entry loads it
// afresh. A GNU-unique symbol would keep it mapped in a host that does not define that symbol
// itself, so the file has none.
TEST_F(HomeModuleTest, TheExitClosesTheModuleFile) {
    const std::string file = BODYGUIDE_TEST_MODULES "/" BODYGUIDE_MODULE_FILE;
    EXPECT_THAT(gnuUniqueSymbols(file), ::testing::IsEmpty());
    for (int visit = 0; visit < 2; ++visit) {
        open();
        EXPECT_FALSE(mappingsOf(file).empty());
        tap("rttr1");
        EXPECT_TRUE(mappingsOf(file).empty()) << "visit " << visit;
    }
}

// Broken module content is a failed load that says why: the content error, naming file, path and
// fault, reaches standard error and the state line's module entry; nothing shows.
TEST_F(HomeModuleTest, BrokenContentIsAFailedLoadThatSaysWhy) {
    namespace fs = std::filesystem;
    const fs::path content = fs::path(::testing::TempDir()) / ("broken-module-content-" + std::to_string(getpid()));
    // A copy of the module's package, the folder of content that travels beside the module file.
    auto freshContent = [&] {
        fs::remove_all(content);
        fs::copy(modulePackageFolder(BODYGUIDE_TEST_MODULES, BODYGUIDE_MODULE_FILE), content, fs::copy_options::recursive);
    };
    auto rewrite = [&](const char* file, const std::function<std::string(std::string)>& change) {
        const fs::path path = content / file;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::ofstream(path, std::ios::trunc) << change(text);
    };
    const struct {
        const char* what;
        std::function<void()> damage;
        std::string reason;
    } cases[] = {
        {"truncated scene", [&] { rewrite("module.json", [](std::string t) { return t.substr(0, t.size() / 2); }); },
         "module.json: malformed JSON"},
        {"a FIFO for a set", [&] { fs::remove(content / "rtt2.json"), mkfifo((content / "rtt2.json").c_str(), 0600); },
         "rtt2.json: is not a regular file"},
        {"wrong type", [&] { rewrite("rtt3.json", [](std::string t) { return t.replace(t.find("\"pageCount\": 7"), 14, "\"pageCount\": \"7\""); }); },
         "rtt3.json: /pageCount: must be a whole number"},
        {"invalid UTF-8", [&] { rewrite("rtt4.json", [](std::string t) { return t.insert(t.find("\"muscle\": \"") + 11, "\xff"); }); },
         "rtt4.json: malformed JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshContent();
        c.damage();
        std::vector<std::string> reports;
        ModuleLoader broken(stage, BODYGUIDE_TEST_MODULES, BODYGUIDE_MODULE_FILE, content.string());
        broken.setFailureReport([&](const std::string& reason) { reports.push_back(reason); });
        auto container = broken.createContainer("myLoader");
        main().addChild(container);
        broken.load(*container);
        broken.finishLoads();
        EXPECT_EQ(container->state(), ModuleState::Empty);
        EXPECT_THAT(reports, ::testing::ElementsAre(::testing::HasSubstr(c.reason)));
        const nlohmann::json entry = describeState(stage, {})["modules"].back();
        EXPECT_EQ(entry["state"], "empty");
        EXPECT_THAT(entry.value("error", ""), ::testing::HasSubstr("its content does not load: "));
        EXPECT_THAT(entry.value("error", ""), ::testing::HasSubstr(c.reason));
        broken.unload(*container);
    }
    fs::remove_all(content);
}

// The module's own content: its sets' block counts and lines, and the labels quoted exactly.
struct SetRow {
    int set;
    int pages, blocks;
    std::vector<std::pair<std::pair<int, int>, std::string>> lines;  // sets-line blocks: pages and text
};

nlohmann::json readJson(const std::string& file) {
    std::ifstream in(BODYGUIDE_MODULE_CONTENT "/" + file);
    return nlohmann::json::parse(in);
}

TEST(HomeModuleContent, EverySetHasItsBlocksAndSetsLines) {
    const std::string two = "مجموعتان  ", one = "مجموعتان ";
    const SetRow rows[] = {
        {1, 7, 13, {{{1, 1}, two + "10-10"}, {{2, 3}, two + "12-10"}, {{4, 4}, two + "15-12"}, {{5, 5}, two + "12-10"},
                    {{6, 6}, two + "10-10"}, {{7, 7}, two + "15-12"}}},
        {2, 7, 9, {{{1, 3}, one + "10-10"}, {{4, 7}, one + "12-10"}}},
        {3, 7, 8, {{{1, 7}, one + "15-12"}}},
        {4, 9, 13, {{{1, 1}, one + "15-12"}, {{2, 4}, one + "12-10"}, {{5, 8}, one + "15-12"}, {{9, 9}, one + "12-10"}}},
        {5, 7, 10, {{{1, 1}, one + "12-10"}, {{2, 3}, one + "15-12"}, {{4, 7}, one + "12-10"}}},
        {6, 5, 8, {{{1, 2}, one + "15-12"}, {{3, 3}, one + "12-10"}, {{4, 5}, "الثبات قدر المستطاع ثم التكرار مرتين"}}},
        {7, 18, 24, {{{1, 3}, one + "15-12"}, {{4, 13}, one + "12-10"}, {{14, 15}, one + "15-12"}, {{16, 16}, one + "12-10"},
                     {{17, 17}, one + "15-12"}, {{18, 18}, one + "12-10"}}},
    };
    int pages = 0, blocks = 0;
    for (const SetRow& row : rows) {
        SCOPED_TRACE("rtt" + std::to_string(row.set));
        const nlohmann::json set = readJson("rtt" + std::to_string(row.set) + ".json");
        EXPECT_EQ(set["pageCount"], row.pages);
        EXPECT_EQ(set["blocks"].size(), static_cast<std::size_t>(row.blocks));
        std::vector<std::pair<std::pair<int, int>, std::string>> lines;
        for (const auto& b : set["blocks"])
            if (b["kind"] == "sets") lines.push_back({{b["pages"][0], b["pages"][1]}, b["text"]});
        EXPECT_EQ(lines, row.lines);
        pages += row.pages;
        blocks += row.blocks;
    }
    EXPECT_EQ(pages, 60);
    EXPECT_EQ(blocks, 85);
}

// Each set's descriptions within the lengths its page table gives, in characters without the
// trailing blanks (the triceps set names none).
TEST(HomeModuleContent, EveryDescriptionKeepsItsSetsLength) {
    const struct {
        int set, minChars, maxChars;
    } sets[] = {{1, 63, 120}, {2, 66, 140}, {3, 74, 123}, {4, 50, 111}, {6, 60, 112}, {7, 57, 131}};
    for (const auto& row : sets) {
        SCOPED_TRACE("rtt" + std::to_string(row.set));
        const nlohmann::json set = readJson("rtt" + std::to_string(row.set) + ".json");
        for (const auto& b : set["blocks"]) {
            if (b["kind"] != "description") continue;
            std::string text;
            if (b.contains("text")) {
                text = b["text"];
            } else {
                for (const auto& run : b["runs"]) text += run.get<std::string>();
            }
            text.erase(text.find_last_not_of(' ') + 1);
            int characters = 0;
            for (unsigned char byte : text) characters += (byte & 0xC0) != 0x80;
            EXPECT_GE(characters, row.minChars) << text;
            EXPECT_LE(characters, row.maxChars) << text;
        }
    }
}

TEST(HomeModuleContent, TheQuotedLabelsStandExactly) {
    const nlohmann::json scene = readJson("module.json");
    std::map<std::string, std::string> labels;
    for (const auto& o : scene["objects"])
        if (o["kind"] == "view" && o.contains("name"))
            for (const auto& inner : o["view"]["objects"])
                if (inner["kind"] == "text") labels[o["name"]] = inner["block"]["paragraphs"][0];
    EXPECT_EQ(labels["wwe1"], "عضلة الظهر");
    EXPECT_EQ(labels["wwe4"], "عضلة القدم والهانش");
    EXPECT_EQ(labels["wwe5"], "عضلة التراى");
    for (const char* open : {"wwe2", "wwe3", "wwe6", "wwe7"}) EXPECT_EQ(labels[open].rfind("عضلة ", 0), 0u) << open;
}

}  // namespace
}  // namespace bodyguide::testing

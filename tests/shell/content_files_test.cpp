// Every file under content/ loads strictly through the loader that reads it in the program:
// a misspelt key, a bad value or a file no loader reads fails here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string_view>

#include "articles/article_reader.h"
#include "exercises/exercise_set.h"
#include "sections/drag_tables.h"
#include "sections/reference_pages.h"
#include "tests/shell/shell_fixture.h"
#include "tests/content_fault.h"
#include "views/content_error.h"
#include "views/fields.h"

namespace bodyguide::testing {
namespace {

namespace fs = std::filesystem;

// Whether a path inside a content folder has the form of a pattern, where '#' stands for one or
// more digits and '*' for one or more of the letters a to z and '_'; everything else as written.
bool matches(std::string_view pattern, std::string_view path) {
    if (pattern.empty()) return path.empty();
    auto run = [&](auto inRun) {
        std::size_t n = 0;
        while (n < path.size() && inRun(path[n])) ++n;
        for (std::size_t k = n; k >= 1; --k)
            if (matches(pattern.substr(1), path.substr(k))) return true;
        return false;
    };
    if (pattern[0] == '#') return run([](char c) { return c >= '0' && c <= '9'; });
    if (pattern[0] == '*') return run([](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
    return !path.empty() && path[0] == pattern[0] && matches(pattern.substr(1), path.substr(1));
}

class ContentFilesTest : public ShellFixture {
protected:
    // Reads one data file (not a scene) strictly with `read`.
    static void readStrictly(const std::string& file, const std::function<void(const JsonReader&)>& read) {
        nlohmann::json json = JsonReader::parseFile(file);
        JsonReader reader(json, file);
        read(reader);
        reader.rejectUnknownKeys();
    }

    // A data file placed by a one-object scene of its kind, as a scene file would place it.
    void placeAlone(const std::string& kind, const std::string& relative, const std::string& extra) {
        const std::string scene = R"({"pageCount": 1, "fonts": ["Font3_12"], "objects": [{"kind": ")" + kind +
                                  R"(", "pages": 1, "x": 0, "y": 0, "file": ")" + relative + "\"" + extra + "}]}";
        app.engine().loader.loadText(scene, "placing " + relative);
    }
};

TEST_F(ContentFilesTest, EveryContentFileLoadsThroughItsLoader) {
    const std::string root = BODYGUIDE_BUILT_CONTENT;
    SceneLoader& scenes = app.engine().loader;
    // The module's package is read with its own font map, as the module reads it.
    const std::string package = BODYGUIDE_BUILT_MODULE_PACKAGE;
    const FontCatalog moduleFonts = FontCatalog::load(package + "/fonts.json");
    SceneLoader moduleScenes(package, moduleFonts);
    addExerciseSetKind(moduleScenes, PageForm::Home);
    const TextBlock articleLook = [] {
        TextBlock look;
        look.width = 700;
        look.height = 380;
        look.paragraphs.push_back(Paragraph{Align::Justify, LastLineAlign::End, {TextRun{"", "ae_AlMohanad", 30, Weight::Normal, Colour{255, 255, 255}, 100}}});
        return look;
    }();

    using Loaders = std::vector<std::pair<std::string, std::function<void(const std::string&, const std::string&)>>>;
    const Loaders moduleLoaders{
        {"fonts.json", [](const std::string& file, const std::string&) { FontCatalog::load(file); }},
        {"rtt#.json",
         [&](const std::string& file, const std::string&) {
             readStrictly(file, [&](const JsonReader& r) { loadExerciseSet(r, moduleScenes, PageForm::Home); });
         }},
        {"module.json", [&](const std::string&, const std::string& rel) { moduleScenes.load(rel); }},
    };
    const Loaders loaders{
        {"fonts.json", [](const std::string& file, const std::string&) { FontCatalog::load(file); }},
        {"exercises/call#.json",
         [&](const std::string& file, const std::string&) {
             readStrictly(file, [&](const JsonReader& r) { loadExerciseSet(r, scenes, PageForm::Gym); });
         }},
        {"articles/article-#.json",
         [&](const std::string& file, const std::string&) {
             readStrictly(file, [&](const JsonReader& r) { loadArticle(r, articleLook); });
         }},
        {"sections/calories/table-#.json",
         [&](const std::string&, const std::string& rel) { placeAlone("calorie-table", rel, R"(, "width": 776)"); }},
        {"sections/diet_labels.json",
         [&](const std::string& file, const std::string&) { readStrictly(file, [](const JsonReader& r) { loadDietLabels(r); }); }},
        {"sections/diets/diet-#.json",
         [&](const std::string& file, const std::string&) {
             DietLabels labels;
             readStrictly(root + "/sections/diet_labels.json", [&](const JsonReader& r) { labels = loadDietLabels(r); });
             readStrictly(file, [&](const JsonReader& r) { loadDietPage(r, labels); });
         }},
        {"sections/products/product-#.json",
         [&](const std::string& file, const std::string&) { readStrictly(file, [](const JsonReader& r) { loadProductPage(r); }); }},
        {"sections/programmes/programme-#.json",
         [&](const std::string&, const std::string& rel) { placeAlone("programme-table", rel, R"(, "width": 776)"); }},
        // Every other file is a scene file.
        {"shell/*.json", [&](const std::string&, const std::string& rel) { scenes.load(rel); }},
        {"sections/*.json", [&](const std::string&, const std::string& rel) { scenes.load(rel); }},
        {"articles/*.json", [&](const std::string&, const std::string& rel) { scenes.load(rel); }},
    };

    // Every file of a source folder, read from the built copy of it.
    int files = 0;
    auto readEvery = [&](const std::string& source, const std::string& built, const Loaders& readers) {
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::string relative = fs::relative(entry.path(), source).string();
            SCOPED_TRACE(relative);
            ++files;
            auto reader = std::find_if(readers.begin(), readers.end(),
                                       [&](const auto& l) { return matches(l.first, relative); });
            ASSERT_NE(reader, readers.end()) << "no loader reads this file";
            try {
                reader->second(built + "/" + relative, relative);
            } catch (const ContentError& e) {
                ADD_FAILURE() << e.what();
            }
        }
    };
    readEvery(BODYGUIDE_CONTENT, root, loaders);
    readEvery(BODYGUIDE_MODULE_CONTENT, package, moduleLoaders);
    EXPECT_GT(files, 100);
}

// A FIFO, or a symlink to a device, in place of a content file stops the start with a content
// error naming it, at once: the program neither waits on it for ever nor reads without end.
TEST(ContentFileKinds, AContentFileThatIsNoRegularFileStopsTheStartWithItsName) {
    const fs::path content = fs::path(::testing::TempDir()) / ("odd-content-" + std::to_string(getpid()));
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"articles/article-07.json", [](const fs::path& at) { mkfifo(at.c_str(), 0600); }},
        {"sections/calories/table-01.json", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
    };
    for (const auto& [file, replace] : cases) {
        SCOPED_TRACE(file);
        fs::remove_all(content);
        fs::create_directories(content);
        for (const auto& entry : fs::recursive_directory_iterator(BODYGUIDE_BUILT_CONTENT)) {
            const fs::path at = content / fs::relative(entry.path(), BODYGUIDE_BUILT_CONTENT);
            if (entry.is_directory()) fs::create_directories(at);
            else fs::create_symlink(entry.path(), at);
        }
        fs::remove(content / file);
        replace(content / file);
        ApplicationOptions options = testOptions();
        options.contentDir = content.string();
        try {
            Application app(std::move(options));
            ADD_FAILURE() << "started";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(std::string(file) + ": is not a regular file"));
        }
    }
    fs::remove_all(content);
}

}  // namespace
}  // namespace bodyguide::testing

namespace bodyguide::testing {
namespace {

// The program reads articles, tables and exercise sets as they are first shown: a file that went
// bad after the content check does not stop the start, and stops the run with the content error
// naming it when its object is first shown, as the start stops when every file is read at once.
class FilesReadWhenShown : public ::testing::Test {
protected:
    FilesReadWhenShown() {
        fs::remove_all(folder);
        fs::copy(BODYGUIDE_BUILT_CONTENT, folder, fs::copy_options::recursive);
        std::ofstream(folder + "/articles/article-07.json", std::ios::trunc) << R"({"paragraphs": [{"text": "عنوان"}]})";
        std::ofstream(folder + "/sections/calories/table-04.json", std::ios::trunc) << "{";
    }
    ~FilesReadWhenShown() override { fs::remove_all(folder); }

    ApplicationOptions options(bool whenShown) {
        ApplicationOptions o = testOptions();
        o.contentDir = folder;
        o.readFilesWhenShown = whenShown;
        return o;
    }
    static void tap(Application& app, const std::string& name) {
        Node* node = app.stage().find(name);
        ASSERT_NE(node, nullptr) << name << " is not shown";
        app.stage().deliver(*node, Event{.kind = EventKind::Tap, .source = node});
    }
    // The main menu, then the entry that leads to the section.
    static void toSection(Application& app, const std::string& entry) {
        for (int i = 0; i < 49; ++i) app.stage().tick();
        app.main().goToPage(screen::mainMenu);
        tap(app, entry);
        app.stage().tick();
    }

    const std::string folder = (fs::path(::testing::TempDir()) / "files-read-when-shown").string();
};

TEST_F(FilesReadWhenShown, ABadFileStopsTheRunWhenItsObjectIsFirstShown) {
    const std::string article = folder + "/articles/article-07.json: /paragraphs/0: missing field \"last\"";
    const std::string table = folder + "/sections/calories/table-04.json";
    EXPECT_NE(contentFault([&] { Application eager(options(false)); }), "") << "read at once, a bad file stops the start";

    for (const char* entry : {"maalomat12", "maalomat7"}) {
        Application app(options(true));
        toSection(app, "mailn6");
        tap(app, "ehm8");
        const std::string fault = contentFault([&] { tap(app, entry); });
        if (std::string(entry) == "maalomat12") {  // a sound article on the same menu page opens
            EXPECT_EQ(fault, "");
            EXPECT_GT(app.main().findAs<ScrollTextView>("tg1")->block().paragraphs.size(), 1u);
        } else {
            EXPECT_EQ(fault.rfind(article, 0), 0u) << fault;
            EXPECT_NE(fault.find("(named at " + folder + "/articles/reader.json: /objects/"), std::string::npos) << fault;
        }
    }

    Application tables(options(true));
    toSection(tables, "mailn8");
    tap(tables, "sarat3");
    EXPECT_EQ(tables.main().currentPage(), screen::calorieTable) << "a sound table next to the bad one opens";
    tap(tables, "back64");
    EXPECT_EQ(contentFault([&] { tap(tables, "sarat4"); }).rfind(table, 0), 0u);
}

}  // namespace
}  // namespace bodyguide::testing

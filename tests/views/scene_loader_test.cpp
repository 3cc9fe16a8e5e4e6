// The scene-file loader: what a good file becomes, and one clear message per fault.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "views/content_bounds.h"
#include "views/content_error.h"
#include "views/font_catalog.h"
#include "views/scene_loader.h"

namespace bodyguide {
namespace {

using ::testing::HasSubstr;

class SceneLoaderTest : public ::testing::Test {
protected:
    std::string errorOf(const std::string& json) {
        try {
            loader.loadText(json, "bad.json");
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(loaded)";
    }
    std::string errorOfFile(const std::string& file) {
        try {
            badLoader.load(file);
        } catch (const ContentError& e) {
            return e.what();
        }
        return "(loaded)";
    }

    FontCatalog catalog = FontCatalog::load(BODYGUIDE_FIXTURES "/fonts.json");
    SceneLoader loader{BODYGUIDE_FIXTURES "/scene", catalog};
    SceneLoader badLoader{BODYGUIDE_FIXTURES "/bad", catalog};
};

// Wraps one object in a two-page view with both fixture fonts.
std::string scene(const std::string& object) {
    return R"({"pageCount": 2, "fonts": ["FontA", "FontB"], "objects": [)" + object + "]}";
}

std::string textObject(const std::string& blockFields, const std::string& run) {
    return R"({"kind": "text", "pages": 1, "x": 0, "y": 0, "block": {)" + blockFields +
           R"("paragraphs": [{"align": "justify", "last": "end", "runs": [)" + run + "]}]}}";
}

const char* goodRun = R"({"text": "نص", "family": "Alpha", "size": 28, "weight": "normal", "colour": "#660099", "lineHeight": 100})";

struct BadCase {
    const char* what;
    std::string json;
    std::string expected;  // the JSON path and the fault, as the message gives them
};

TEST_F(SceneLoaderTest, EachFaultGetsOneMessageNamingFilePathAndWhat) {
    const std::string box = R"("width": 10, "height": 10, )";
    const BadCase cases[] = {
        {"missing page count", R"({"objects": []})", "bad.json: /: missing field \"pageCount\""},
        {"mistyped page count", R"({"pageCount": "2"})", "bad.json: /pageCount: must be a whole number"},
        {"missing x", scene(R"({"kind": "picture", "pages": 1, "y": 0, "width": 1, "height": 1, "file": "a.png"})"),
         "bad.json: /objects/0: missing field \"x\""},
        {"mistyped width", scene(R"({"kind": "picture", "pages": 1, "x": 0, "y": 0, "width": "1", "height": 1, "file": "a.png"})"),
         "bad.json: /objects/0/width: must be a number"},
        {"range past the view", scene(R"({"kind": "picture", "pages": [1, 3], "x": 0, "y": 0, "width": 1, "height": 1, "file": "a.png"})"),
         "/objects/0/pages: page range 1 to 3 is outside the view's 2 pages"},
        {"range below 1", scene(R"({"kind": "picture", "pages": 0, "x": 0, "y": 0, "width": 1, "height": 1, "file": "a.png"})"),
         "/objects/0/pages: page range 0 to 0 is outside"},
        {"reversed range", scene(R"({"kind": "picture", "pages": [2, 1], "x": 0, "y": 0, "width": 1, "height": 1, "file": "a.png"})"),
         "/objects/0/pages: page range 2 to 1 is reversed"},
        {"unknown kind", scene(R"({"kind": "sprite", "pages": 1, "x": 0, "y": 0})"), "/objects/0/kind: unknown kind \"sprite\""},
        {"unknown family", scene(textObject(box, R"({"text": "a", "family": "Gamma", "size": 1, "weight": "normal", "colour": "#000000", "lineHeight": 100})")),
         "/objects/0/block/paragraphs/0/runs/0: unknown font family \"Gamma\""},
        {"unknown weight", scene(textObject(box, R"({"text": "a", "family": "Alpha", "size": 1, "weight": "heavy", "colour": "#000000", "lineHeight": 100})")),
         "/objects/0/block/paragraphs/0/runs/0/weight: \"heavy\" is not one of normal, bold"},
        {"weight not embedded", scene(textObject(box, R"({"text": "a", "family": "Beta", "size": 1, "weight": "normal", "colour": "#000000", "lineHeight": 100})")),
         "font family \"Beta\" is embedded in bold only, not normal"},
        {"bad colour", scene(textObject(box, R"({"text": "a", "family": "Alpha", "size": 1, "weight": "normal", "colour": "#12345", "lineHeight": 100})")),
         "/objects/0/block/paragraphs/0/runs/0/colour: \"#12345\" is not a colour of the form #rrggbb"},
        {"bad border colour", scene(textObject(R"("width": 10, "height": 10, "border": {"colour": "green", "width": 2}, )", goodRun)),
         "/objects/0/block/border/colour: \"green\" is not a colour"},
        {"colour missing on visible text", scene(textObject(box, R"({"text": "a", "family": "Alpha", "size": 1, "weight": "normal", "lineHeight": 100})")),
         "/objects/0/block/paragraphs/0/runs/0: run has no \"colour\""},
        {"bad vertical alignment", scene(textObject(R"("width": 10, "height": 10, "valign": "centre", )", goodRun)),
         "/objects/0/block/valign: \"centre\" is not one of top, middle, bottom"},
        {"family not registered by the view", R"({"pageCount": 1, "fonts": ["FontB"], "objects": [)" + textObject(box, goodRun) + "]}",
         "font family \"Alpha\" is not among the embedded fonts its view registers"},
        {"unknown font resource", R"({"pageCount": 1, "fonts": ["FontZ"]})", "/fonts/0: unknown embedded font \"FontZ\""},
        {"duplicate name", scene(R"({"kind": "button", "name": "b1", "pages": [1, 2], "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "next"}},
                                  {"kind": "button", "name": "b1", "pages": 2, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "back"}})"),
         "/objects/1/name: duplicate instance name \"b1\" (also at /objects/0)"},
        {"duplicate name after separate ranges", scene(R"({"kind": "button", "name": "b1", "pages": 1, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "next"}},
                                  {"kind": "button", "name": "b1", "pages": 2, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "back"}},
                                  {"kind": "button", "name": "b2", "pages": 2, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "back"}},
                                  {"kind": "button", "name": "b1", "pages": 2, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "back"}})"),
         "/objects/3/name: duplicate instance name \"b1\" (also at /objects/1)"},
        {"picture with neither file nor icon", scene(R"({"kind": "picture", "pages": 1, "x": 0, "y": 0, "width": 1, "height": 1})"),
         "/objects/0: needs exactly one of \"file\" and \"icon\""},
        {"unknown icon", scene(R"({"kind": "button", "pages": 1, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "star"}})"),
         "/objects/0/face/icon: unknown icon \"star\""},
        {"toggle of one page", R"({"pageCount": 1, "type": "toggle"})", "/type: a toggle view needs at least 2 pages"},
        {"malformed inline", R"({"pageCount": 1,,})", "bad.json: malformed JSON: parse error at line 1, column 17"},
        {"misspelt key with a hint", R"({"pageCount": 1, "behavior": "x"})", "bad.json: /: unknown key \"behavior\" (did you mean behaviour?)"},
        {"unknown key deep inside", scene(R"({"kind": "button", "pages": 1, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "next", "captoin": "a"}})"),
         "/objects/0/face: unknown key \"captoin\" (did you mean caption?)"},
        {"unknown key far from any", R"({"pageCount": 1, "zzzzzzzz": 1})", "/: unknown key \"zzzzzzzz\""},
        {"face beside a label", scene(R"({"kind": "button", "pages": 1, "x": 0, "y": 0, "width": 10, "height": 10, "labelFonts": ["FontA"], "face": {"icon": "next"},
                                        "label": {"width": 10, "height": 10, "paragraphs": [{"align": "justify", "last": "end", "runs": [)" + std::string(goodRun) + "]}]}}"),
         "/objects/0: unknown key \"face\""},
        {"label placed past its button", scene(R"({"kind": "button", "pages": 1, "x": 0, "y": 0, "width": 20, "height": 10, "labelFonts": ["FontA"], "labelAt": [12, 0],
                                        "label": {"width": 10, "height": 10, "paragraphs": [{"align": "justify", "last": "end", "runs": [)" + std::string(goodRun) + "]}]}}"),
         "/objects/0/labelAt: puts the label's box outside the button"},
        {"picture outside the content folder", scene(R"({"kind": "picture", "pages": 1, "x": 0, "y": 0, "width": 1, "height": 1, "file": "../secret.png"})"),
         "/objects/0/file: picture \"../secret.png\" is not a path inside the content folder"},
        {"absolute picture path", scene(R"({"kind": "picture", "pages": 1, "x": 0, "y": 0, "width": 1, "height": 1, "file": "/etc/passwd"})"),
         "is not a path inside the content folder"},
        {"scene outside the content folder", scene(R"({"kind": "view", "pages": 1, "x": 0, "y": 0, "scene": "a/../../b.json"})"),
         "/objects/0/scene: scene \"a/../../b.json\" is not a path inside the content folder"},
        {"unknown named style", scene(textObject(R"("width": 10, "height": 10, "style": "label", )", goodRun)),
         "/objects/0/block/style: unknown style \"label\""},
        {"style extending an unknown one", R"({"pageCount": 1, "styles": {"a": {"base": "b"}}})", "/styles/a/base: unknown style \"b\""},
        {"styles extending each other", R"({"pageCount": 1, "styles": {"a": {"base": "b"}, "b": {"base": "a"}}})", "extends itself"},
        {"unknown alignment", scene(textObject(R"("width": 10, "height": 10, "style": {"align": "left"}, )", goodRun)),
         "/objects/0/block/style/align: \"left\" is not one of justify, center, end, start"},
        {"control character in a run", scene(textObject(box, R"({"text": "a\u0007b", "family": "Alpha", "size": 1, "weight": "normal", "colour": "#000000", "lineHeight": 100})")),
         "/objects/0/block/paragraphs/0/runs/0/text: holds the control character U+0007; a shown text may hold none"},
        {"line break in a caption", scene(R"({"kind": "picture", "pages": 1, "x": 0, "y": 0, "width": 1, "height": 1, "file": "a.png", "caption": "a\nb"})"),
         "/objects/0/caption: holds the control character U+000A"},
    };
    for (const BadCase& c : cases) EXPECT_THAT(errorOf(c.json), HasSubstr(c.expected)) << c.what;
}

// A message quotes what the file says; control characters in it are shown escaped, so that a
// message is one line and cannot drive the terminal.
TEST_F(SceneLoaderTest, MessagesShowControlCharactersEscaped) {
    const BadCase cases[] = {
        {"escape sequence in a kind", scene(R"({"kind": "\u001b[31m", "pages": 1, "x": 0, "y": 0})"),
         R"(/objects/0/kind: unknown kind "\u001B[31m")"},
        {"line break in a key", R"({"pageCount": 1, "a\nb": 1})", R"(/: unknown key "a\nb")"},
        {"tab and delete in a style name", scene(textObject(R"("width": 10, "height": 10, "style": "x\ty\u007f", )", goodRun)),
         R"(unknown style "x\ty\u007F")"},
    };
    for (const BadCase& c : cases) {
        const std::string message = errorOf(c.json);
        EXPECT_THAT(message, HasSubstr(c.expected)) << c.what;
        EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char ch) { return (ch >= 0 && ch < 0x20) || ch == 0x7f; }))
            << c.what;
    }
}

TEST_F(SceneLoaderTest, TheSameNameOnSeparatePageRangesIsAllowed) {
    EXPECT_NO_THROW(loader.loadText(scene(R"({"kind": "button", "name": "b1", "pages": 1, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "next"}},
        {"kind": "button", "name": "b1", "pages": 2, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "back"}})"), "ok.json"));
}

TEST_F(SceneLoaderTest, FileFaultsNameTheFileTheyAreIn) {
    EXPECT_THAT(errorOfFile("malformed.json"), HasSubstr("bad/malformed.json: malformed JSON: parse error at line 2, column"));
    EXPECT_THAT(errorOfFile("outer.json"), HasSubstr("bad/inner.json: /objects/0/pages: page range 2 to 3 is outside the view's 2 pages"));
    EXPECT_THAT(errorOfFile("outer.json"), HasSubstr("named at " BODYGUIDE_FIXTURES "/bad/outer.json: /objects/0/scene"));
    EXPECT_THAT(errorOfFile("missing.json"), HasSubstr("bad/missing.json: cannot be read"));
    EXPECT_THAT(errorOfFile("loop.json"), HasSubstr("loop.json: the scene contains itself"));
}

// Found by the scene loader's fuzz target: a number past the range of doubles is refused as
// content, not thrown out of the loader as a JSON library error.
TEST_F(SceneLoaderTest, ANumberPastTheRangeOfDoublesIsAContentError) {
    EXPECT_THAT(errorOfFile("huge_number.json"), HasSubstr(BODYGUIDE_FIXTURES "/bad/huge_number.json: "));
}

// A content file is read only when it is a regular file within the size cap: a FIFO would block
// the reader for ever and a device such as /dev/zero never ends, also behind a symlink.
TEST_F(SceneLoaderTest, OnlyARegularFileWithinTheCapIsRead) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("content-kinds-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "folder.json");
    ASSERT_EQ(mkfifo((folder / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink(folder / "fifo.json", folder / "to-fifo.json");
    fs::create_symlink("/dev/zero", folder / "to-zero.json");
    std::ofstream(folder / "huge.json") << "{}";
    fs::resize_file(folder / "huge.json", bounds::maxFileBytes + 1);  // sparse: refused by its size alone
    SceneLoader kinds(folder.string(), catalog);
    const std::pair<const char*, const char*> cases[] = {
        {"fifo.json", "fifo.json: is not a regular file"},
        {"to-fifo.json", "to-fifo.json: is not a regular file"},
        {"to-zero.json", "to-zero.json: is not a regular file"},
        {"folder.json", "folder.json: is not a regular file"},
        {"huge.json", "huge.json: is 4194305 bytes long; a content file may have at most 4194304"},
    };
    for (const auto& [file, expected] : cases) {
        auto load = std::async(std::launch::async, [&kinds, file = file] {
            try {
                kinds.load(file);
            } catch (const ContentError& e) {
                return std::string(e.what());
            }
            return std::string("(loaded)");
        });
        if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Unblock a reader stuck on the FIFO: a writer that comes and goes gives it an end.
            close(open((folder / "fifo.json").c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << file << ": the read did not return";
        }
        EXPECT_THAT(load.get(), HasSubstr(expected)) << file;
    }
    fs::remove_all(folder);
}

TEST_F(SceneLoaderTest, StylesAreInheritedAndWhiteSpaceKeptExactly) {
    ViewSpecPtr book = loader.load("book.json");
    ASSERT_EQ(book->objects.size(), 3u);
    const auto& note = dynamic_cast<const TextSpec&>(*book->objects[0]);
    EXPECT_EQ(note.pages.first, 1);
    EXPECT_EQ(note.pages.last, 9);
    EXPECT_EQ(note.block.name, "note");
    ASSERT_EQ(note.block.paragraphs.size(), 2u);
    const TextRun& spaces = note.block.paragraphs[1].runs[0];
    EXPECT_EQ(spaces.text, "  ");
    EXPECT_EQ(spaces.colour, (Colour{0x66, 0, 0x99}));  // inherited from the style
    const TextRun& letter = note.block.paragraphs[1].runs[1];
    EXPECT_EQ(letter.colour, (Colour{0, 0, 0}));        // the run's own wins
    EXPECT_EQ(letter.size, 28);
    EXPECT_EQ(note.block.paragraphs[0].align, Align::Justify);
    EXPECT_EQ(note.block.paragraphs[0].lastLine, LastLineAlign::End);
}

TEST_F(SceneLoaderTest, NamedStylesAreExtendedByStylesAndBlocks) {
    ViewSpecPtr view = loader.loadText(R"({"pageCount": 1, "fonts": ["FontA"],
        "styles": {"plain": {"base": "body", "colour": "#000000"},
                   "body": {"family": "Alpha", "size": 28, "weight": "normal", "colour": "#660099", "lineHeight": 100,
                            "align": "justify", "last": "end"}},
        "objects": [
          {"kind": "text", "pages": 1, "x": 0, "y": 0, "block": {"width": 9, "height": 9, "style": "plain", "paragraphs": ["a"]}},
          {"kind": "text", "pages": 1, "x": 0, "y": 0, "block": {"width": 9, "height": 9, "style": {"base": "body", "size": 20},
                                                                 "paragraphs": ["b"]}}]})", "styles.json");
    const TextRun& plain = dynamic_cast<const TextSpec&>(*view->objects[0]).block.paragraphs[0].runs[0];
    EXPECT_EQ(plain.colour, (Colour{0, 0, 0}));
    EXPECT_EQ(plain.size, 28);
    const TextBlock& extended = dynamic_cast<const TextSpec&>(*view->objects[1]).block;
    EXPECT_EQ(extended.paragraphs[0].runs[0].size, 20);
    EXPECT_EQ(extended.paragraphs[0].runs[0].colour, (Colour{0x66, 0, 0x99}));
    EXPECT_EQ(extended.paragraphs[0].lastLine, LastLineAlign::End);
}

TEST_F(SceneLoaderTest, AScenePartOfTwoViewsIsParsedOnce) {
    ViewSpecPtr main = loader.load("main.json");
    EXPECT_EQ(loader.load("four.json").get(), loader.load("four.json").get());
    const auto& left = dynamic_cast<const ViewSpec&>(*main->objects[4]);
    const auto& right = dynamic_cast<const ViewSpec&>(*main->objects[5]);
    EXPECT_EQ(left.name, "left");
    EXPECT_EQ(right.name, "right");
    EXPECT_EQ(left.pageCount, 4);
    EXPECT_EQ(left.position.x, 0);
    EXPECT_EQ(right.position.x, 400);
}

TEST_F(SceneLoaderTest, TheFontMapShipsEveryFamilyTheContentNames) {
    FontCatalog fonts = FontCatalog::load(BODYGUIDE_CONTENT "/fonts.json");
    for (const char* family : {"ae_AlMohanad", "Sakkal Majalla", "PT Simple Bold Ruled", "PT Bold Heading",
                               "Times New Roman", "Trebuchet MS", "Fanan"}) {
        const EmbeddedFont* font = fonts.byFamily(family);
        ASSERT_NE(font, nullptr) << family;
        EXPECT_FALSE(font->files.empty()) << family;
        EXPECT_FALSE(font->substitutes.empty()) << family;
    }
    EXPECT_EQ(fonts.byResource("Font1_8")->weight, Weight::Bold);
    EXPECT_EQ(fonts.byResource("Font_39"), nullptr) << "the module's font is its package's";
    const FontCatalog module = FontCatalog::load(BODYGUIDE_MODULE_CONTENT "/fonts.json");
    ASSERT_NE(module.byResource("Font_39"), nullptr);
    EXPECT_EQ(module.byResource("Font_39")->family, "ae_AlMohanad");
}

}  // namespace
}  // namespace bodyguide

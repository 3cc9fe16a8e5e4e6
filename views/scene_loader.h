// SceneLoader: reads scene files from the content folder into ViewSpecs, checking every field.
//
// A scene file is one view: {"pageCount", "fonts", "type", "width", "height", "behaviour",
// "styles", "objects"}. Each object has a "kind" ("text", "picture", "button", "view", "panel"),
// an optional "name", its "pages" (a page number or [first, last]) and its position "x", "y"
// relative to the view; "panel" is a filled rectangle ("colour", optional "radius");
// "number-field" (a "look" block), "scroll-text" (a "block") and "drag-panel" (a picture) are the
// interactive fields. A text block's "style" gives run and paragraph fields that its paragraphs and
// runs inherit: either inline, or the name of one of the file's named "styles", or inline with a
// "base" style that it extends (a named style may extend an earlier one the same way). A paragraph
// or run may be a plain string. A nested view is either inline ("view") or another scene file
// ("scene", relative to the content folder). Any fault stops loading with one ContentError naming
// the file, the JSON path and what is wrong, unknown keys included. Files are parsed once and shared.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "views/content_bounds.h"
#include "views/content_error.h"
#include "views/font_catalog.h"
#include "views/json_reader.h"
#include "views/scene_spec.h"

namespace bodyguide {

// A string field that must be one of `names`; anything else is refused, the allowed names listed.
template <class Enum, std::size_t N>
Enum readChoice(const JsonReader& r, const std::array<std::pair<const char*, Enum>, N>& names) {
    const std::string text = r.string();
    std::string allowed;
    for (const auto& [name, value] : names) {
        if (text == name) return value;
        allowed += allowed.empty() ? "" : ", ";
        allowed += name;
    }
    r.fail("\"" + text + "\" is not one of " + allowed);
}

// Field readers shared by the loaders of content kinds: each refuses what lies outside the
// content bounds (views/content_bounds.h) with a message at the field's path.
double readPositive(const JsonReader& r, double max = bounds::maxExtent);
double readCoordinate(const JsonReader& r);
std::string readText(const JsonReader& r);                   // a shown text, of bounded length
std::string quoteValue(const std::string& text);                 // a value in a message, cut to 80 characters
void checkContentPath(const JsonReader& r, const std::string& file, const char* what);
// A drag panel's optional "bounds", "viewport" (both [x, y, width, height] in its view's
// coordinates) and its "touchBegin" and "touchEnd" handler names.
void readDragFields(const JsonReader& object, struct DragPanelSpec& spec);


class SceneLoader;

// Run and paragraph fields a style, a paragraph or a run may give; inner ones win.
struct TextLook {
    std::optional<std::string> family;
    std::optional<int> size;
    std::optional<Weight> weight;
    std::optional<Colour> colour;
    std::optional<double> lineHeight;
    std::optional<Align> align;
    std::optional<LastLineAlign> lastLine;

    // Overrides what `r` gives (starting from its "base" style, if it names one).
    void read(const JsonReader& r, const std::map<std::string, TextLook>& styles);
};

class SceneLoader {
public:
    // What a parser of one object kind gets: the object, the view it is placed on (page count and
    // fonts already read) and the loader, for blocks and nested scenes.
    using KindParser = std::function<std::shared_ptr<ObjectSpec>(const JsonReader& object,
                                                                const ViewSpec& view, SceneLoader& loader)>;
    using StyleTable = std::map<std::string, TextLook>;

    SceneLoader(std::string contentRoot, const FontCatalog& fonts);

    // Loads a scene file given relative to the content folder.
    ViewSpecPtr load(const std::string& relativePath);
    // Loads the scene file a field names (a path inside the content folder); a fault inside it
    // says where it was named.
    ViewSpecPtr loadNamed(const JsonReader& name);
    // Loads scene text that is not in a file (tests, demo scenes); `label` names it in messages.
    ViewSpecPtr loadText(const std::string& json, const std::string& label);

    void addKind(const std::string& kind, KindParser parser);

    // Reads the "figure" record of a picture on `page` (installed by figures/); without a reader
    // installed, a picture that gives one is a content error.
    using FigureReader = std::function<std::shared_ptr<const figures::FigureRecord>(const JsonReader& figure, int page)>;
    void setFigureReader(FigureReader reader) { figureReader_ = std::move(reader); }
    // The record of `picture`'s "figure" field, or null when it has none.
    std::shared_ptr<const figures::FigureRecord> readFigure(const JsonReader& picture, int page) const;

    // Reads a data file that a field names (`what`: "set", "article", ...), a path inside the
    // content folder, strictly: `read` gets the file's root reader and its result is returned;
    // keys nobody read are refused; a fault inside says where the file was named.
    template <class Read>
    auto readNamedFile(const JsonReader& name, const char* what, Read read) const {
        checkContentPath(name, name.string(), what);
        const std::string file = root_ + "/" + name.string();
        try {
            nlohmann::json json = JsonReader::parseFile(file);
            JsonReader reader(json, file);
            auto result = read(reader);
            reader.rejectUnknownKeys();
            return result;
        } catch (const ContentError& inner) {
            throw namedAt(inner, name);
        }
    }
    static ContentError namedAt(const ContentError& inner, const JsonReader& name);

    // Whether the data files that kinds read through whenShown are read as their objects are
    // first shown (the program: a short start) or at once, as their scene loads (the default:
    // tests and the content check read every file).
    void readFilesWhenShown(bool later) { filesWhenShown_ = later; }
    // The object `make` builds from the file the field `name` names (`what`: "article", ...):
    // built now, or the first time it is shown (or, where `readsAhead`, in spare time before);
    // the path is checked now either way.
    template <class Make>
    std::shared_ptr<ObjectSpec> whenShown(const JsonReader& name, const char* what, Make make, bool readsAhead = false) const {
        if (!filesWhenShown_) return make(name);
        checkContentPath(name, name.string(), what);
        auto value = std::make_shared<const nlohmann::json>(name.value());
        return std::make_shared<WhenShownSpec>(
            [value, file = name.file(), path = name.path(), make] { return make(JsonReader(*value, file, path)); }, readsAhead);
    }

    // whenShown of what `read` makes from the file `name` names, read strictly (readNamedFile).
    template <class Read>
    std::shared_ptr<ObjectSpec> whenShownFromFile(const JsonReader& name, const char* what, Read read, bool readsAhead = false) const {
        return whenShown(
            name, what, [this, what, read](const JsonReader& file) -> std::shared_ptr<ObjectSpec> { return readNamedFile(file, what, read); },
            readsAhead);
    }

    // Reads one text block; `fonts` are the embedded fonts that must cover its families.
    TextBlock parseTextBlock(const JsonReader& block, const std::vector<std::string>& fonts) const;
    PictureFace parsePictureFace(const JsonReader& face) const;
    std::vector<std::string> parseFonts(const JsonReader& list) const;

    const FontCatalog& fontCatalog() const { return fonts_; }
    const std::string& contentRoot() const { return root_; }

private:
    // Counts views inside views while one is read; too deep a nesting is a content error.
    class Nesting {
    public:
        Nesting(SceneLoader& loader, const JsonReader& at);
        ~Nesting();

    private:
        SceneLoader& loader_;
    };

    std::shared_ptr<ViewSpec> parseFileView(const JsonReader& view, const std::string& file);
    std::shared_ptr<ViewSpec> parseView(const JsonReader& view, const std::string& file);
    std::shared_ptr<ObjectSpec> parseObject(const JsonReader& object, const ViewSpec& view);
    void checkNames(const JsonReader& objects, const ViewSpec& view) const;
    void readStyles(const JsonReader& styles);
    TextLook readBlockStyle(const JsonReader& block) const;

    std::string root_;
    const FontCatalog& fonts_;
    std::map<std::string, KindParser> kinds_;
    FigureReader figureReader_;
    std::map<std::string, ViewSpecPtr> loaded_;
    std::set<std::string> loading_;
    StyleTable styles_;  // the named styles of the file being read
    int depth_ = 0;
    bool filesWhenShown_ = false;
};

}  // namespace bodyguide

// SceneLoader: reads scene files from the content folder into ViewSpecs, checking every field.
//
// A scene file is one view: {"pageCount", "fonts", "type", "width", "height", "behaviour",
// "objects"}. Each object has a "kind" ("text", "picture", "button", "view", "panel"), an optional
// "name", its "pages" (a page number or [first, last]) and its position "x", "y" relative to the
// view; "panel" is a filled rectangle ("colour", optional "radius"); "number-field" (a "look"
// block), "scroll-text" (a "block") and "drag-panel" (a picture) are the interactive fields. Text blocks may give a "style" whose run and paragraph fields their paragraphs and runs
// inherit; a paragraph or run may be a plain string. A nested view is either inline ("view") or
// another scene file ("scene", relative to the content folder). Any fault stops loading with one
// ContentError naming the file, the JSON path and what is wrong. Files are parsed once and shared.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "views/font_catalog.h"
#include "views/json_reader.h"
#include "views/scene_spec.h"

namespace bodyguide {

class SceneLoader {
public:
    // What a parser of one object kind gets: the object, the view it is placed on (page count and
    // fonts already read) and the loader, for blocks and nested scenes.
    using KindParser = std::function<std::shared_ptr<ObjectSpec>(const JsonReader& object,
                                                                const ViewSpec& view, SceneLoader& loader)>;

    SceneLoader(std::string contentRoot, const FontCatalog& fonts);

    // Loads a scene file given relative to the content folder.
    ViewSpecPtr load(const std::string& relativePath);
    // Loads scene text that is not in a file (tests, demo scenes); `label` names it in messages.
    ViewSpecPtr loadText(const std::string& json, const std::string& label);

    void addKind(const std::string& kind, KindParser parser);

    // Reads one text block; `fonts` are the embedded fonts that must cover its families.
    TextBlock parseTextBlock(const JsonReader& block, const std::vector<std::string>& fonts) const;
    PictureFace parsePictureFace(const JsonReader& face) const;
    std::vector<std::string> parseFonts(const JsonReader& list) const;

    const FontCatalog& fontCatalog() const { return fonts_; }
    const std::string& contentRoot() const { return root_; }

private:
    std::shared_ptr<ViewSpec> parseView(const JsonReader& view, const std::string& file);
    std::shared_ptr<ObjectSpec> parseObject(const JsonReader& object, const ViewSpec& view);
    void checkNames(const JsonReader& objects, const ViewSpec& view) const;

    std::string root_;
    const FontCatalog& fonts_;
    std::map<std::string, KindParser> kinds_;
    std::map<std::string, ViewSpecPtr> loaded_;
    std::set<std::string> loading_;
};

}  // namespace bodyguide

#include "views/scene_loader.h"

#include <algorithm>
#include <array>

#include "views/content_error.h"
#include "views/fields.h"

namespace bodyguide {

namespace {

// Icons the renderer draws as vectors.
constexpr std::array knownIcons{"next", "previous", "back", "toggle", "calculate", "clear", "exit",
                                "scroll-up", "scroll-down"};

template <class Enum, std::size_t N>
Enum parseEnum(const JsonReader& r, const std::array<std::pair<const char*, Enum>, N>& names) {
    std::string text = r.string();
    std::string allowed;
    for (const auto& [name, value] : names) {
        if (text == name) return value;
        allowed += allowed.empty() ? "" : ", ";
        allowed += name;
    }
    r.fail("\"" + text + "\" is not one of " + allowed);
}

constexpr std::array<std::pair<const char*, Align>, 4> alignNames{
    {{"justify", Align::Justify}, {"center", Align::Center}, {"end", Align::End}, {"start", Align::Start}}};
constexpr std::array<std::pair<const char*, LastLineAlign>, 3> lastLineNames{
    {{"end", LastLineAlign::End}, {"center", LastLineAlign::Center}, {"start", LastLineAlign::Start}}};
constexpr std::array<std::pair<const char*, VerticalAlign>, 3> verticalNames{
    {{"top", VerticalAlign::Top}, {"middle", VerticalAlign::Middle}, {"bottom", VerticalAlign::Bottom}}};
constexpr std::array<std::pair<const char*, Weight>, 2> weightNames{
    {{"normal", Weight::Normal}, {"bold", Weight::Bold}}};
constexpr std::array<std::pair<const char*, ViewType>, 3> viewTypeNames{
    {{"paged", ViewType::Paged}, {"toggle", ViewType::Toggle}, {"overlay", ViewType::DetailOverlay}}};

const char* weightName(Weight w) { return w == Weight::Bold ? "bold" : "normal"; }

Colour readColour(const JsonReader& r) {
    auto colour = parseColour(r.string());
    if (!colour) r.fail("\"" + r.string() + "\" is not a colour of the form #rrggbb");
    return *colour;
}

double readPositive(const JsonReader& r) {
    double v = r.number();
    if (!(v > 0)) r.fail("must be greater than 0");
    return v;
}

// Run and paragraph fields a block's style, a paragraph or a run may give; inner ones win.
struct Look {
    std::optional<std::string> family;
    std::optional<int> size;
    std::optional<Weight> weight;
    std::optional<Colour> colour;
    std::optional<double> lineHeight;
    std::optional<Align> align;
    std::optional<LastLineAlign> lastLine;

    void read(const JsonReader& r) {
        if (!r.value().is_object()) return;
        if (auto f = r.optionalField("family")) family = f->string();
        if (auto f = r.optionalField("size")) {
            size = f->integer();
            if (*size <= 0) f->fail("must be greater than 0");
        }
        if (auto f = r.optionalField("weight")) weight = parseEnum(*f, weightNames);
        if (auto f = r.optionalField("colour")) colour = readColour(*f);
        if (auto f = r.optionalField("lineHeight")) lineHeight = readPositive(*f);
        if (auto f = r.optionalField("align")) align = parseEnum(*f, alignNames);
        if (auto f = r.optionalField("last")) lastLine = parseEnum(*f, lastLineNames);
    }
};

bool onlySpaces(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace

SceneLoader::SceneLoader(std::string contentRoot, const FontCatalog& fonts)
    : root_(std::move(contentRoot)), fonts_(fonts) {
    addKind("text", [](const JsonReader& o, const ViewSpec& view, SceneLoader& loader) {
        auto spec = std::make_shared<TextSpec>();
        spec->block = loader.parseTextBlock(o.field("block"), view.fonts);
        return spec;
    });
    addKind("picture", [](const JsonReader& o, const ViewSpec&, SceneLoader& loader) {
        auto spec = std::make_shared<PictureSpec>();
        spec->width = readPositive(o.field("width"));
        spec->height = readPositive(o.field("height"));
        spec->face = loader.parsePictureFace(o);
        return spec;
    });
    addKind("number-field", [](const JsonReader& o, const ViewSpec& view, SceneLoader& loader) {
        auto spec = std::make_shared<NumberFieldSpec>();
        spec->look = loader.parseTextBlock(o.field("look"), view.fonts);
        return spec;
    });
    addKind("scroll-text", [](const JsonReader& o, const ViewSpec& view, SceneLoader& loader) {
        auto spec = std::make_shared<ScrollTextSpec>();
        spec->block = loader.parseTextBlock(o.field("block"), view.fonts);
        return spec;
    });
    addKind("drag-panel", [](const JsonReader& o, const ViewSpec&, SceneLoader& loader) {
        auto spec = std::make_shared<DragPanelSpec>();
        spec->width = readPositive(o.field("width"));
        spec->height = readPositive(o.field("height"));
        spec->face = loader.parsePictureFace(o);
        return spec;
    });
    addKind("panel", [](const JsonReader& o, const ViewSpec&, SceneLoader&) {
        auto spec = std::make_shared<PanelSpec>();
        spec->width = readPositive(o.field("width"));
        spec->height = readPositive(o.field("height"));
        spec->colour = readColour(o.field("colour"));
        spec->radius = o.number("radius", 0);
        return spec;
    });
    addKind("button", [](const JsonReader& o, const ViewSpec&, SceneLoader& loader) {
        auto spec = std::make_shared<ButtonSpec>();
        spec->width = readPositive(o.field("width"));
        spec->height = readPositive(o.field("height"));
        spec->plain = o.boolean("plain", false);
        if (auto label = o.optionalField("label")) {
            spec->labelFonts = loader.parseFonts(o.field("labelFonts"));
            spec->label.push_back(loader.parseTextBlock(*label, spec->labelFonts));
        } else {
            spec->face = loader.parsePictureFace(o.field("face"));
        }
        if (auto pressed = o.optionalField("pressed")) spec->pressedFace = loader.parsePictureFace(*pressed);
        return spec;
    });
    addKind("view", [](const JsonReader& o, const ViewSpec& view, SceneLoader& loader) {
        std::shared_ptr<ViewSpec> nested;
        if (auto inline_ = o.optionalField("view")) {
            nested = loader.parseView(*inline_, view.sourceFile);
        } else {
            auto file = o.field("scene");
            try {
                nested = std::make_shared<ViewSpec>(*loader.load(file.string()));
            } catch (const ContentError& inner) {
                // The nested file's own message, with where it was named.
                throw ContentError(std::string(inner.what()) + " (named at " + o.file() + ": " + file.path() + ")");
            }
        }
        return nested;
    });
}

void SceneLoader::addKind(const std::string& kind, KindParser parser) { kinds_[kind] = std::move(parser); }

ViewSpecPtr SceneLoader::load(const std::string& relativePath) {
    if (auto it = loaded_.find(relativePath); it != loaded_.end()) return it->second;
    const std::string file = root_ + "/" + relativePath;
    if (!loading_.insert(relativePath).second) throw ContentError(file + ": the scene contains itself");
    nlohmann::json json;
    std::shared_ptr<ViewSpec> spec;
    try {
        json = JsonReader::parseFile(file);
        spec = parseView(JsonReader(json, file), file);
    } catch (...) {
        loading_.erase(relativePath);
        throw;
    }
    loading_.erase(relativePath);
    loaded_[relativePath] = spec;
    return spec;
}

ViewSpecPtr SceneLoader::loadText(const std::string& text, const std::string& label) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        auto cut = what.find("] ");
        throw ContentError(label + ": malformed JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    }
    return parseView(JsonReader(json, label), label);
}

std::vector<std::string> SceneLoader::parseFonts(const JsonReader& list) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonReader item = list.at(i);
        std::string resource = item.string();
        if (!fonts_.byResource(resource)) item.fail("unknown embedded font \"" + resource + "\"");
        out.push_back(resource);
    }
    return out;
}

std::shared_ptr<ViewSpec> SceneLoader::parseView(const JsonReader& r, const std::string& file) {
    r.expectObject();
    auto view = std::make_shared<ViewSpec>();
    view->sourceFile = file;
    JsonReader pageCount = r.field("pageCount");
    view->pageCount = pageCount.integer();
    if (view->pageCount < 1) pageCount.fail("must be at least 1");
    if (auto type = r.optionalField("type")) {
        view->type = parseEnum(*type, viewTypeNames);
        if (view->type == ViewType::Toggle && view->pageCount < 2) type->fail("a toggle view needs at least 2 pages");
    }
    if (auto fonts = r.optionalField("fonts")) view->fonts = parseFonts(*fonts);
    view->width = r.number("width", 0);
    view->height = r.number("height", 0);
    view->behaviour = r.string("behaviour", "");
    if (auto objects = r.optionalField("objects")) {
        for (std::size_t i = 0; i < objects->size(); ++i) view->objects.push_back(parseObject(objects->at(i), *view));
        checkNames(*objects, *view);
    }
    return view;
}

std::shared_ptr<ObjectSpec> SceneLoader::parseObject(const JsonReader& o, const ViewSpec& view) {
    o.expectObject();
    JsonReader kindField = o.field("kind");
    std::string kind = kindField.string();
    auto parser = kinds_.find(kind);
    if (parser == kinds_.end()) kindField.fail("unknown kind \"" + kind + "\"");

    PageRange pages;
    JsonReader range = o.field("pages");
    if (range.value().is_number_integer()) {
        pages.first = pages.last = range.integer();
    } else {
        if (!range.value().is_array() || range.size() != 2)
            range.fail("must be a page number or [first, last]");
        pages = {range.at(0).integer(), range.at(1).integer()};
    }
    if (pages.first > pages.last)
        range.fail("page range " + std::to_string(pages.first) + " to " + std::to_string(pages.last) + " is reversed");
    if (pages.first < 1 || pages.last > view.pageCount)
        range.fail("page range " + std::to_string(pages.first) + " to " + std::to_string(pages.last) +
                   " is outside the view's " + std::to_string(view.pageCount) + " pages");
    Point position{o.field("x").number(), o.field("y").number()};
    std::string name = o.string("name", "");

    std::shared_ptr<ObjectSpec> spec = parser->second(o, view, *this);
    spec->name = name;
    spec->pages = pages;
    spec->position = position;
    if (auto* text = dynamic_cast<TextSpec*>(spec.get()); text && !name.empty()) text->block.name = name;
    return spec;
}

void SceneLoader::checkNames(const JsonReader& objects, const ViewSpec& view) const {
    for (std::size_t i = 0; i < view.objects.size(); ++i) {
        const ObjectSpec& a = *view.objects[i];
        if (a.name.empty()) continue;
        for (std::size_t j = 0; j < i; ++j) {
            const ObjectSpec& b = *view.objects[j];
            bool overlap = a.pages.first <= b.pages.last && b.pages.first <= a.pages.last;
            if (b.name == a.name && overlap)
                objects.at(i).field("name").fail("duplicate instance name \"" + a.name + "\" (also at " +
                                                 objects.at(j).path() + ")");
        }
    }
}

PictureFace SceneLoader::parsePictureFace(const JsonReader& r) const {
    r.expectObject();
    PictureFace face;
    face.file = r.string("file", "");
    face.icon = r.string("icon", "");
    face.caption = r.string("caption", "");
    if (face.file.empty() == face.icon.empty()) r.fail("needs exactly one of \"file\" and \"icon\"");
    if (!face.icon.empty() && std::find(knownIcons.begin(), knownIcons.end(), face.icon) == knownIcons.end())
        r.field("icon").fail("unknown icon \"" + face.icon + "\"");
    return face;
}

TextBlock SceneLoader::parseTextBlock(const JsonReader& r, const std::vector<std::string>& fonts) const {
    r.expectObject();
    TextBlock block;
    block.width = readPositive(r.field("width"));
    block.height = readPositive(r.field("height"));
    if (auto v = r.optionalField("valign")) block.verticalAlign = parseEnum(*v, verticalNames);
    if (auto border = r.optionalField("border")) {
        block.border = Border{readColour(border->field("colour")), readPositive(border->field("width"))};
    }
    Look blockLook;
    if (auto style = r.optionalField("style")) {
        style->expectObject();
        blockLook.read(*style);
    }
    JsonReader paragraphs = r.field("paragraphs");
    if (paragraphs.size() == 0) paragraphs.fail("needs at least one paragraph");
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        JsonReader para = paragraphs.at(p);
        Look paraLook = blockLook;
        paraLook.read(para);
        Paragraph paragraph;
        if (!paraLook.align) para.fail("has no \"align\" (give it here or in the block's style)");
        if (!paraLook.lastLine) para.fail("has no \"last\" (give it here or in the block's style)");
        paragraph.align = *paraLook.align;
        paragraph.lastLine = *paraLook.lastLine;

        // A paragraph is a string (one run), {"text": ...} (one run) or {"runs": [...]}.
        std::vector<JsonReader> runs;
        std::optional<JsonReader> runList = para.value().is_object() ? para.optionalField("runs") : std::nullopt;
        if (runList) {
            if (runList->size() == 0) runList->fail("needs at least one run");
            for (std::size_t i = 0; i < runList->size(); ++i) runs.push_back(runList->at(i));
        } else {
            runs.push_back(para);
        }
        for (const JsonReader& runReader : runs) {
            Look look = paraLook;
            if (runList) look.read(runReader);
            TextRun run;
            if (runReader.value().is_string())
                run.text = runReader.string();
            else
                run.text = runReader.field("text").string();
            auto missing = [&](const char* key) {
                runReader.fail(std::string("run has no \"") + key + "\" (give it on the run, its paragraph or the block's style)");
            };
            if (!look.family) missing("family");
            if (!look.size) missing("size");
            if (!look.weight) missing("weight");
            if (!look.lineHeight) missing("lineHeight");
            run.family = *look.family;
            run.size = *look.size;
            run.weight = *look.weight;
            run.lineHeight = *look.lineHeight;
            run.colour = look.colour;
            if (!run.colour && !onlySpaces(run.text)) missing("colour");

            const EmbeddedFont* font = fonts_.byFamily(run.family);
            if (!font) runReader.fail("unknown font family \"" + run.family + "\"");
            if (font->weight != run.weight)
                runReader.fail("font family \"" + run.family + "\" is embedded in " + weightName(font->weight) +
                               " only, not " + weightName(run.weight));
            bool covered = std::any_of(fonts.begin(), fonts.end(), [&](const std::string& resource) {
                return fonts_.byResource(resource)->family == run.family;
            });
            if (!covered) runReader.fail("font family \"" + run.family + "\" is not among the embedded fonts its view registers");
            paragraph.runs.push_back(std::move(run));
        }
        block.paragraphs.push_back(std::move(paragraph));
    }
    return block;
}

}  // namespace bodyguide

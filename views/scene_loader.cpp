#include "views/scene_loader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "views/content_bounds.h"
#include "views/content_error.h"
#include "views/fields.h"

namespace bodyguide {

namespace {

// Icons the renderer draws as vectors.
constexpr std::array knownIcons{"next", "previous", "back", "toggle", "calculate", "clear", "exit",
                                "scroll-up", "scroll-down"};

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

}  // namespace

double readPositive(const JsonReader& r, double max) {
    double v = r.number();
    if (!(v > 0)) r.fail("must be greater than 0");
    if (v > max) r.fail("must be at most " + std::to_string(static_cast<long>(max)));
    return v;
}

double readCoordinate(const JsonReader& r) {
    double v = r.number();
    if (std::abs(v) > bounds::maxCoordinate)
        r.fail("must lie between -" + std::to_string(static_cast<long>(bounds::maxCoordinate)) + " and " +
               std::to_string(static_cast<long>(bounds::maxCoordinate)));
    return v;
}

std::string quoteValue(const std::string& text) {
    if (text.size() <= bounds::quotedChars) return "\"" + text + "\"";
    std::size_t cut = bounds::quotedChars;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return "\"" + text.substr(0, cut) + "\"...";
}

// A shown text: valid UTF-8 (the parser's check) of bounded length, with no control character:
// a line break, a tab or any other C0 control or DEL has no place in a run.
std::string readText(const JsonReader& r) {
    std::string text = r.string();
    if (text.size() > bounds::maxTextBytes)
        r.fail("is " + std::to_string(text.size()) + " bytes long; a text may have at most " +
               std::to_string(bounds::maxTextBytes));
    auto control = std::find_if(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    if (control != text.end()) {
        constexpr const char* hex = "0123456789ABCDEF";
        const auto byte = static_cast<unsigned char>(*control);
        r.fail(std::string("holds the control character U+00") + hex[byte >> 4] + hex[byte & 0xF] + "; a shown text may hold none");
    }
    return text;
}

// A picture file lies inside the content folder: relative, no "..", no empty or hidden tricks.
void checkContentPath(const JsonReader& r, const std::string& file, const char* what) {
    bool inside = !file.empty() && file.front() != '/' && file.find('\\') == std::string::npos &&
                  file.find('\0') == std::string::npos;
    std::size_t from = 0;
    while (inside && from <= file.size()) {
        std::size_t slash = file.find('/', from);
        std::string part = file.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (part.empty() || part == "." || part == "..") inside = false;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    if (!inside) r.fail(std::string(what) + " " + quoteValue(file) + " is not a path inside the content folder");
}

namespace {

Rect readRect(const JsonReader& r) {
    if (r.size() != 4) r.fail("must be [x, y, width, height]");
    Rect rect{readCoordinate(r.at(0)), readCoordinate(r.at(1)), r.at(2).number(), r.at(3).number()};
    if (std::abs(rect.width) > bounds::maxExtent || std::abs(rect.height) > bounds::maxExtent)
        r.fail("width and height must lie within " + std::to_string(static_cast<long>(bounds::maxExtent)));
    return rect;
}

// The label's box within a wider button: [x, y] from the button's top-left, the box inside it.
void readLabelPlace(const JsonReader& r, ButtonSpec& spec) {
    if (r.size() != 2) r.fail("must be [x, y]");
    spec.labelPlaced = true;
    spec.labelX = r.at(0).number();
    spec.labelY = r.at(1).number();
    const TextBlock& label = spec.label.front();
    if (spec.labelX < 0 || spec.labelY < 0 || spec.labelX + label.width > spec.width + 1e-9 ||
        spec.labelY + label.height > spec.height + 1e-9)
        r.fail("puts the label's box outside the button");
}

bool onlySpaces(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

}  // namespace


void TextLook::read(const JsonReader& r, const SceneLoader::StyleTable& styles) {
    if (!r.value().is_object()) return;
    if (auto base = r.optionalField("base")) {
        auto it = styles.find(base->string());
        if (it == styles.end()) base->fail("unknown style " + quoteValue(base->string()));
        *this = it->second;
    }
    if (auto f = r.optionalField("family")) family = f->string();
    if (auto f = r.optionalField("size")) {
        size = f->integer();
        if (*size <= 0 || *size > bounds::maxFontSize)
            f->fail("must lie between 1 and " + std::to_string(bounds::maxFontSize));
    }
    if (auto f = r.optionalField("weight")) weight = readChoice(*f, weightNames);
    if (auto f = r.optionalField("colour")) colour = readColour(*f);
    if (auto f = r.optionalField("lineHeight")) lineHeight = readPositive(*f, bounds::maxLineHeight);
    if (auto f = r.optionalField("align")) align = readChoice(*f, alignNames);
    if (auto f = r.optionalField("last")) lastLine = readChoice(*f, lastLineNames);
}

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
        const JsonReader pages = o.field("pages");
        spec->face.figure = loader.readFigure(o, pages.value().is_array() ? pages.at(0).integer() : pages.integer());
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
        readDragFields(o, *spec);
        return spec;
    });
    addKind("panel", [](const JsonReader& o, const ViewSpec&, SceneLoader&) {
        auto spec = std::make_shared<PanelSpec>();
        spec->width = readPositive(o.field("width"));
        spec->height = readPositive(o.field("height"));
        spec->colour = readColour(o.field("colour"));
        if (auto edge = o.optionalField("edge")) spec->edge = readColour(*edge);
        spec->radius = o.has("radius") ? readPositive(o.field("radius")) : 0;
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
            if (auto at = o.optionalField("labelAt")) readLabelPlace(*at, *spec);
        } else {
            spec->face = loader.parsePictureFace(o.field("face"));
        }
        if (auto pressed = o.optionalField("pressed")) spec->pressedFace = loader.parsePictureFace(*pressed);
        return spec;
    });
    addKind("view", [](const JsonReader& o, const ViewSpec& view, SceneLoader& loader) {
        if (auto inline_ = o.optionalField("view")) return std::shared_ptr<ObjectSpec>(loader.parseView(*inline_, view.sourceFile));
        // A scene of its own file is read when it is first shown, like the other data files.
        return loader.whenShown(o.field("scene"), "scene", [&loader](const JsonReader& scene) -> std::shared_ptr<ObjectSpec> {
            return std::make_shared<ViewSpec>(*loader.loadNamed(scene));
        });
    });
}

void SceneLoader::addKind(const std::string& kind, KindParser parser) { kinds_[kind] = std::move(parser); }

SceneLoader::Nesting::Nesting(SceneLoader& loader, const JsonReader& at) : loader_(loader) {
    if (++loader_.depth_ > bounds::maxNesting) {
        --loader_.depth_;
        at.fail("views are nested more than " + std::to_string(bounds::maxNesting) + " deep");
    }
}

SceneLoader::Nesting::~Nesting() { --loader_.depth_; }

ViewSpecPtr SceneLoader::load(const std::string& relativePath) {
    if (auto it = loaded_.find(relativePath); it != loaded_.end()) return it->second;
    const std::string file = root_ + "/" + relativePath;
    if (!loading_.insert(relativePath).second) throw ContentError(file + ": the scene contains itself");
    std::shared_ptr<ViewSpec> spec;
    try {
        nlohmann::json json = JsonReader::parseFile(file);
        JsonReader reader(json, file);
        spec = parseFileView(reader, file);
    } catch (...) {
        loading_.erase(relativePath);
        throw;
    }
    loading_.erase(relativePath);
    loaded_[relativePath] = spec;
    return spec;
}

ContentError SceneLoader::namedAt(const ContentError& inner, const JsonReader& name) {
    // The file's own message, with where it was named.
    return ContentError(std::string(inner.what()) + " (named at " + name.file() + ": " + name.path() + ")");
}

ViewSpecPtr SceneLoader::loadNamed(const JsonReader& name) {
    checkContentPath(name, name.string(), "scene");
    try {
        return load(name.string());
    } catch (const ContentError& inner) {
        throw namedAt(inner, name);
    }
}

ViewSpecPtr SceneLoader::loadText(const std::string& text, const std::string& label) {
    nlohmann::json json = JsonReader::parseText(text, label);
    JsonReader reader(json, label);
    return parseFileView(reader, label);
}

std::shared_ptr<ViewSpec> SceneLoader::parseFileView(const JsonReader& r, const std::string& file) {
    // Named styles belong to their file: a nested file starts with none of its parent's.
    StyleTable outer = std::move(styles_);
    styles_.clear();
    try {
        if (auto styles = r.value().is_object() ? r.optionalField("styles") : std::nullopt) readStyles(*styles);
        auto spec = parseView(r, file);
        r.rejectUnknownKeys();
        styles_ = std::move(outer);
        return spec;
    } catch (...) {
        styles_ = std::move(outer);
        throw;
    }
}

void SceneLoader::readStyles(const JsonReader& styles) {
    // A style may extend any other of the file's styles; each is read once its base has been.
    std::set<std::string> reading;
    std::function<void(const std::string&)> read = [&](const std::string& name) {
        if (styles_.count(name)) return;
        JsonReader style = styles.field(name.c_str());
        style.expectObject();
        if (!reading.insert(name).second) style.fail("style " + quoteValue(name) + " extends itself");
        if (auto base = style.optionalField("base")) {
            if (!styles.has(base->string().c_str())) base->fail("unknown style " + quoteValue(base->string()));
            read(base->string());
        }
        TextLook look;
        look.read(style, styles_);
        styles_[name] = look;
    };
    for (const std::string& name : styles.keys()) read(name);
}

std::vector<std::string> SceneLoader::parseFonts(const JsonReader& list) const {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonReader item = list.at(i);
        std::string resource = item.string();
        if (!fonts_.byResource(resource)) item.fail("unknown embedded font " + quoteValue(resource));
        out.push_back(resource);
    }
    return out;
}

std::shared_ptr<ViewSpec> SceneLoader::parseView(const JsonReader& r, const std::string& file) {
    Nesting nesting(*this, r);
    r.expectObject();
    auto view = std::make_shared<ViewSpec>();
    view->sourceFile = file;
    JsonReader pageCount = r.field("pageCount");
    view->pageCount = pageCount.integer();
    if (view->pageCount < 1 || view->pageCount > bounds::maxPageCount)
        pageCount.fail("must lie between 1 and " + std::to_string(bounds::maxPageCount));
    if (auto type = r.optionalField("type")) {
        view->type = readChoice(*type, viewTypeNames);
        if (view->type == ViewType::Toggle && view->pageCount < 2) type->fail("a toggle view needs at least 2 pages");
    }
    if (auto fonts = r.optionalField("fonts")) view->fonts = parseFonts(*fonts);
    view->width = r.has("width") ? readPositive(r.field("width")) : 0;
    view->height = r.has("height") ? readPositive(r.field("height")) : 0;
    if (auto behaviour = r.optionalField("behaviour")) {
        view->behaviour = behaviour->string();
        view->behaviourAt = behaviour->file() + ": " + behaviour->path();
    }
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
    if (parser == kinds_.end()) kindField.fail("unknown kind " + quoteValue(kind));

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
    Point position{readCoordinate(o.field("x")), readCoordinate(o.field("y"))};
    std::string name = o.string("name", "");

    std::shared_ptr<ObjectSpec> spec = parser->second(o, view, *this);
    spec->name = name;
    spec->pages = pages;
    spec->position = position;
    if (auto* text = dynamic_cast<TextSpec*>(spec.get()); text && !name.empty()) text->block.name = name;
    return spec;
}

void SceneLoader::checkNames(const JsonReader& objects, const ViewSpec& view) const {
    // Each object is compared only with the earlier ones of its name: a large scene stays linear,
    // and one name can stand on at most as many separate ranges as the view has pages.
    std::unordered_map<std::string_view, std::vector<std::size_t>> earlier;
    for (std::size_t i = 0; i < view.objects.size(); ++i) {
        const ObjectSpec& a = *view.objects[i];
        if (a.name.empty()) continue;
        std::vector<std::size_t>& sameName = earlier[a.name];
        for (std::size_t j : sameName) {
            const ObjectSpec& b = *view.objects[j];
            if (a.pages.first <= b.pages.last && b.pages.first <= a.pages.last)
                objects.at(i).field("name").fail("duplicate instance name " + quoteValue(a.name) + " (also at " +
                                                 objects.at(j).path() + ")");
        }
        sameName.push_back(i);
    }
}

std::shared_ptr<const figures::FigureRecord> SceneLoader::readFigure(const JsonReader& picture, int page) const {
    auto figure = picture.optionalField("figure");
    if (!figure) return nullptr;
    if (!figureReader_) figure->fail("this loader reads no figure records");
    return figureReader_(*figure, page);
}

PictureFace SceneLoader::parsePictureFace(const JsonReader& r) const {
    r.expectObject();
    PictureFace face;
    face.file = r.string("file", "");
    face.icon = r.string("icon", "");
    face.caption = r.has("caption") ? readText(r.field("caption")) : "";
    if (face.file.empty() == face.icon.empty()) r.fail("needs exactly one of \"file\" and \"icon\"");
    if (!face.file.empty()) checkContentPath(r.field("file"), face.file, "picture");
    if (!face.icon.empty() && std::find(knownIcons.begin(), knownIcons.end(), face.icon) == knownIcons.end())
        r.field("icon").fail("unknown icon " + quoteValue(face.icon));
    return face;
}

void readDragFields(const JsonReader& o, DragPanelSpec& spec) {
    if (auto b = o.optionalField("bounds")) spec.bounds = readRect(*b);
    if (auto v = o.optionalField("viewport")) spec.viewport = readRect(*v);
    const bool begins = o.has("touchBegin"), ends = o.has("touchEnd");
    if (begins != ends) o.fail("a dragged panel names both \"touchBegin\" and \"touchEnd\" handlers, or neither");
    if (begins) {
        spec.touchBeginHandler = o.field("touchBegin").string();
        spec.touchEndHandler = o.field("touchEnd").string();
        if (!spec.bounds) o.fail("a dragged panel needs its \"bounds\"");
    }
}

TextLook SceneLoader::readBlockStyle(const JsonReader& r) const {
    TextLook look;
    auto style = r.optionalField("style");
    if (!style) return look;
    if (style->value().is_string()) {
        auto it = styles_.find(style->string());
        if (it == styles_.end()) style->fail("unknown style " + quoteValue(style->string()));
        return it->second;
    }
    style->expectObject();
    look.read(*style, styles_);
    return look;
}

TextBlock SceneLoader::parseTextBlock(const JsonReader& r, const std::vector<std::string>& fonts) const {
    r.expectObject();
    TextBlock block;
    block.width = readPositive(r.field("width"));
    block.height = readPositive(r.field("height"));
    if (auto v = r.optionalField("valign")) block.verticalAlign = readChoice(*v, verticalNames);
    if (auto border = r.optionalField("border")) {
        block.border =
            Border{readColour(border->field("colour")), readPositive(border->field("width"), bounds::maxBorderWidth)};
    }
    const TextLook blockLook = readBlockStyle(r);
    JsonReader paragraphs = r.field("paragraphs");
    if (paragraphs.size() == 0) paragraphs.fail("needs at least one paragraph");
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        JsonReader para = paragraphs.at(p);
        TextLook paraLook = blockLook;
        paraLook.read(para, styles_);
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
            TextLook look = paraLook;
            if (runList) look.read(runReader, styles_);
            TextRun run;
            run.text = runReader.value().is_string() ? readText(runReader) : readText(runReader.field("text"));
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
            if (!font) runReader.fail("unknown font family " + quoteValue(run.family) + " (the font map has no such family)");
            if (font->weight != run.weight)
                runReader.fail("font family " + quoteValue(run.family) + " is embedded in " + weightName(font->weight) +
                               " only, not " + weightName(run.weight));
            bool covered = std::any_of(fonts.begin(), fonts.end(), [&](const std::string& resource) {
                return fonts_.byResource(resource)->family == run.family;
            });
            if (!covered) runReader.fail("font family " + quoteValue(run.family) + " is not among the embedded fonts its view registers");
            paragraph.runs.push_back(std::move(run));
        }
        block.paragraphs.push_back(std::move(paragraph));
    }
    return block;
}

}  // namespace bodyguide

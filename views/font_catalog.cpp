#include "views/font_catalog.h"

#include <set>

#include "views/json_reader.h"

namespace bodyguide {

FontCatalog FontCatalog::load(const std::string& file) {
    nlohmann::json json = JsonReader::parseFile(file);
    JsonReader root(json, file);
    // The files the build ships: each a packaged font copied into fonts/ under its own name.
    std::set<std::string> shipped;
    JsonReader packaged = root.field("packaged");
    for (std::size_t i = 0; i < packaged.size(); ++i) {
        JsonReader item = packaged.at(i);
        const std::string file = item.field("file").string(), from = item.field("from").string();
        if (from.empty() || from.front() != '/') item.field("from").fail("must be an absolute path of a packaged font");
        if (file != "fonts/" + from.substr(from.rfind('/') + 1))
            item.field("file").fail("must be \"fonts/\" and the name of the file it comes from");
        shipped.insert(file);
    }
    JsonReader list = root.field("fonts");
    FontCatalog catalog;
    catalog.file_ = file;
    for (std::size_t i = 0; i < list.size(); ++i) {
        JsonReader r = list.at(i);
        EmbeddedFont font;
        font.resource = r.field("resource").string();
        font.family = r.field("family").string();
        std::string weight = r.field("weight").string();
        if (weight != "normal" && weight != "bold") r.field("weight").fail("must be \"normal\" or \"bold\"");
        font.weight = weight == "bold" ? Weight::Bold : Weight::Normal;
        font.drawWeight = font.weight;
        if (auto draw = r.optionalField("drawWeight")) {
            if (draw->string() != "normal" && draw->string() != "bold") draw->fail("must be \"normal\" or \"bold\"");
            font.drawWeight = draw->string() == "bold" ? Weight::Bold : Weight::Normal;
        }
        if (auto scale = r.optionalField("drawScale")) {
            font.drawScale = scale->number();
            if (!(font.drawScale > 0 && font.drawScale <= 2)) scale->fail("must be above 0 and at most 2");
        }
        JsonReader subs = r.field("substitutes");
        for (std::size_t k = 0; k < subs.size(); ++k) font.substitutes.push_back(subs.at(k).string());
        JsonReader files = r.field("files");
        for (std::size_t k = 0; k < files.size(); ++k) {
            font.files.push_back(files.at(k).string());
            if (!shipped.count(font.files.back())) files.at(k).fail("\"" + font.files.back() + "\" is not among the packaged fonts");
        }
        if (catalog.byResource(font.resource)) r.field("resource").fail("duplicate resource \"" + font.resource + "\"");
        font.origin = file + ": /fonts/" + std::to_string(i);
        catalog.add(std::move(font));
    }
    root.rejectUnknownKeys();
    return catalog;
}

void FontCatalog::merge(const FontCatalog& other, const std::string& folder) {
    for (EmbeddedFont font : other.fonts_) {
        if (byResource(font.resource)) continue;
        font.folder = folder;
        add(std::move(font));
    }
}

const EmbeddedFont* FontCatalog::byResource(const std::string& resource) const {
    for (const EmbeddedFont& f : fonts_)
        if (f.resource == resource) return &f;
    return nullptr;
}

const EmbeddedFont* FontCatalog::byFamily(const std::string& family) const {
    for (const EmbeddedFont& f : fonts_)
        if (f.family == family) return &f;
    return nullptr;
}

}  // namespace bodyguide

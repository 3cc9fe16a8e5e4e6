#include "platform/font_registry.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <memory>

#include "views/content_error.h"

namespace bodyguide {

namespace {
// Adds a font file to a configuration; false when it cannot be read as a font. Only a regular
// file is tried: fontconfig would take a folder as a folder of fonts and report success.
bool addFontFile(FcConfig* config, const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) &&
           FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
}
}  // namespace

FontRegistry::FontRegistry(FontCatalog& catalog, std::string contentFolder)
    : catalog_(catalog), contentFolder_(std::move(contentFolder)) {
    // An empty configuration: no configuration files are read, so no system font is listed. It is
    // made the process's current one before the font map exists, so that the font map's set-up
    // finds fontconfig initialised and never loads the system's configuration and font lists.
    config_ = FcConfigCreate();
    FcConfigSetCurrent(config_);
    fontMap_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), config_);
}

FontRegistry::~FontRegistry() {
    // Detaching the configuration makes the font map give back its reference to it, which it
    // does not do when it is finalised.
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), nullptr);
    g_object_unref(fontMap_);
    FcConfigDestroy(config_);
}

std::string FontRegistry::pathOf(const EmbeddedFont& font, const std::string& file) const {
    return (std::filesystem::path(font.folder.empty() ? contentFolder_ : font.folder) / file).string();
}

void FontRegistry::addFonts(const FontCatalog& fonts, const std::string& folder) { catalog_.merge(fonts, folder); }

bool FontRegistry::isAvailable(const std::string& resource) {
    const EmbeddedFont* font = catalog_.byResource(resource);
    if (!font || font->files.empty()) return false;
    std::error_code error;
    for (const std::string& file : font->files)
        if (!std::filesystem::is_regular_file(pathOf(*font, file), error)) return false;
    return true;
}

void FontRegistry::failOnFile(std::size_t fontIndex, std::size_t fileIndex) const {
    const EmbeddedFont& font = catalog_.fonts()[fontIndex];
    const std::string place = font.origin.empty() ? "the font map: /fonts/" + std::to_string(fontIndex) : font.origin;
    throw ContentError(place + "/files/" + std::to_string(fileIndex) + ": cannot read the font file " +
                       pathOf(font, font.files[fileIndex]));
}

void FontRegistry::registerFont(const std::string& resource) {
    const EmbeddedFont* font = catalog_.byResource(resource);
    if (!font) return;
    const auto fontIndex = static_cast<std::size_t>(font - catalog_.fonts().data());
    bool added = false;
    for (std::size_t k = 0; k < font->files.size(); ++k) {
        std::string path = pathOf(*font, font->files[k]);
        if (registered_.count(path)) continue;
        if (!addFontFile(config_, path)) failOnFile(fontIndex, k);
        registered_.insert(path);
        added = true;
    }
    // Drops the font map's cached font lists; contexts and layouts see the change by its serial.
    if (added) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
}

void FontRegistry::checkFiles() const {
    // Each file is opened as a font face, as registration will read it; no font list is built.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw ContentError("cannot start the font reader");
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> owned(library, FT_Done_FreeType);
    auto readable = [library](const std::string& path) {
        std::error_code error;
        FT_Face face = nullptr;
        if (!std::filesystem::is_regular_file(path, error) || FT_New_Face(library, path.c_str(), 0, &face) != 0) return false;
        FT_Done_Face(face);
        return true;
    };
    std::set<std::string> read;  // several resources share a file; each is read once
    const std::vector<EmbeddedFont>& fonts = catalog_.fonts();
    for (std::size_t i = 0; i < fonts.size(); ++i)
        for (std::size_t k = 0; k < fonts[i].files.size(); ++k) {
            const std::string path = pathOf(fonts[i], fonts[i].files[k]);
            if (!read.insert(path).second) continue;
            if (!readable(path)) failOnFile(i, k);
        }
}

}  // namespace bodyguide

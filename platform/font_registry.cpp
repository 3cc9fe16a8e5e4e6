#include "platform/font_registry.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <filesystem>
#include <iostream>

namespace bodyguide {

FontRegistry::FontRegistry(const FontCatalog& catalog, std::string contentFolder)
    : catalog_(catalog), contentFolder_(std::move(contentFolder)) {
    // An empty configuration: no configuration files are read, so no system font is listed.
    config_ = FcConfigCreate();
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

std::string FontRegistry::pathOf(const std::string& file) const {
    return (std::filesystem::path(contentFolder_) / file).string();
}

bool FontRegistry::isAvailable(const std::string& resource) {
    const EmbeddedFont* font = catalog_.byResource(resource);
    if (!font || font->files.empty()) return false;
    std::error_code error;
    for (const std::string& file : font->files)
        if (!std::filesystem::is_regular_file(pathOf(file), error)) return false;
    return true;
}

void FontRegistry::registerFont(const std::string& resource) {
    const EmbeddedFont* font = catalog_.byResource(resource);
    if (!font) return;
    bool added = false;
    for (const std::string& file : font->files) {
        std::string path = pathOf(file);
        if (registered_.count(path)) continue;
        if (!FcConfigAppFontAddFile(config_, reinterpret_cast<const FcChar8*>(path.c_str()))) {
            std::cerr << "font " << resource << ": cannot read font file " << path << "\n";
            continue;
        }
        registered_.insert(path);
        added = true;
    }
    // Drops the font map's cached font lists; contexts and layouts see the change by its serial.
    if (added) pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(fontMap_));
}

}  // namespace bodyguide

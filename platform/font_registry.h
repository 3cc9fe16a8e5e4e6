// FontRegistry: the application's embedded fonts, and the font map the text engine draws with.
//
// It keeps a private fontconfig configuration holding no system font, so that text is only ever
// set in the font files the application ships. A resource is registered by adding its files to
// that configuration, each file once; the font map is told of every change so that layouts made
// afterwards see the new faces. A listed file that cannot be read as a font is a content fault
// (ContentError naming the font map, the file's place in it and the file), found at start by
// checkFiles and, should a file go afterwards, by the registration that needs it.
#pragma once

#include <pango/pango.h>

#include <set>
#include <string>

#include "views/font_catalog.h"
#include "views/font_readiness.h"

typedef struct _FcConfig FcConfig;

namespace bodyguide {

class FontRegistry : public FontService {
public:
    // `contentFolder` is the folder the catalog's file names are relative to.
    FontRegistry(FontCatalog& catalog, std::string contentFolder);
    ~FontRegistry() override;
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // Whether every font file of the resource exists; false for a resource the catalog lacks.
    bool isAvailable(const std::string& resource) override;
    // Adds the resource's files that are not yet registered; a repeat changes nothing. A file
    // that cannot be read as a font is a ContentError.
    void registerFont(const std::string& resource) override;
    // The fonts of the map that the catalog lacks join it (Stage and text engine see them).
    void addFonts(const FontCatalog& fonts, const std::string& folder) override;
    // Opens every file the catalog lists as a font face, once (nothing is registered); the first
    // that cannot be read as a font is a ContentError.
    void checkFiles() const;

    // The font map that sees the registered fonts only (owned by the registry).
    PangoFontMap* fontMap() const { return fontMap_; }
    // Files registered so far, as full paths.
    const std::set<std::string>& registeredFiles() const { return registered_; }

private:
    std::string pathOf(const EmbeddedFont& font, const std::string& file) const;
    // The ContentError for file `fileIndex` of catalog entry `fontIndex`.
    [[noreturn]] void failOnFile(std::size_t fontIndex, std::size_t fileIndex) const;

    FontCatalog& catalog_;
    std::string contentFolder_;
    FcConfig* config_ = nullptr;
    PangoFontMap* fontMap_ = nullptr;
    std::set<std::string> registered_;
};

}  // namespace bodyguide

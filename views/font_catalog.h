// FontCatalog: the embedded font resources the content may name, read from the font map file.
//
// Each resource (e.g. "Font3_12") is one family in one weight. The family is the name the text
// blocks use; the substitutes are the packaged font families that draw it, in fallback order, and
// the files are the font files the build ships for them (relative to the content folder). A wider
// substitute is drawn smaller (drawScale) so that texts fill their boxes as they were written to.
#pragma once

#include <string>
#include <vector>

#include "views/text_block.h"

namespace bodyguide {

struct EmbeddedFont {
    std::string resource;
    std::string family;
    Weight weight = Weight::Normal;      // the weight blocks name
    Weight drawWeight = Weight::Normal;  // the weight of the substitute face that draws it
    std::vector<std::string> substitutes;
    std::vector<std::string> files;
    double drawScale = 1;  // the substitute's size against the size blocks name
    std::string folder{};  // where its files are, when not beside the host's font map (a module's)
    std::string origin{};  // "FILE: /fonts/N", its place in the font map it was read from
};

class FontCatalog {
public:
    // Reads the font map (JSON); throws ContentError naming the file and path of a fault.
    static FontCatalog load(const std::string& file);

    void add(EmbeddedFont font) { fonts_.push_back(std::move(font)); }
    // Adds the fonts of another map (a module's) whose resources this one lacks, their files
    // found in `folder`.
    void merge(const FontCatalog& other, const std::string& folder);
    const EmbeddedFont* byResource(const std::string& resource) const;
    // The first resource of that family (the home-exercise module carries a second one).
    const EmbeddedFont* byFamily(const std::string& family) const;
    const std::vector<EmbeddedFont>& fonts() const { return fonts_; }
    // The font map file the catalog was read from, for messages; empty for one built in code.
    const std::string& file() const { return file_; }

private:
    std::vector<EmbeddedFont> fonts_;
    std::string file_;
};

}  // namespace bodyguide

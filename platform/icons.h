// Vector icons for page arrows, back controls, toggles and the other picture-button faces.
//
// Arabic reads right to left, so the "next" arrow points left and "previous" points right. Each
// icon is a filled disc with a white glyph, drawn to fit the box it is given.
#pragma once

#include <cairo.h>

#include <string>

namespace bodyguide {

// Draws `icon` in the box; `pressed` darkens it. Returns false for an icon it does not know.
bool drawIcon(cairo_t* cr, const std::string& icon, double x, double y, double width, double height, bool pressed);

}  // namespace bodyguide

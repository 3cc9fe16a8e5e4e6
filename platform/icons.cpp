#include "platform/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace bodyguide {

namespace {

// Glyphs are drawn in a unit square centred on the origin, [-1, 1] on both axes.
using Glyph = std::function<void(cairo_t*)>;

void arrow(cairo_t* cr, double direction) {  // -1 points left, +1 right
    cairo_move_to(cr, -0.5 * direction, 0);
    cairo_line_to(cr, 0.45 * direction, 0);
    cairo_move_to(cr, 0.05 * direction, -0.4);
    cairo_line_to(cr, 0.45 * direction, 0);
    cairo_line_to(cr, 0.05 * direction, 0.4);
    cairo_stroke(cr);
}

void chevron(cairo_t* cr, double direction) {  // -1 up, +1 down
    cairo_move_to(cr, -0.45, -0.2 * direction);
    cairo_line_to(cr, 0, 0.25 * direction);
    cairo_line_to(cr, 0.45, -0.2 * direction);
    cairo_stroke(cr);
}

const std::map<std::string, Glyph>& glyphs() {
    static const std::map<std::string, Glyph> table{
        {"next", [](cairo_t* cr) { arrow(cr, -1); }},
        {"previous", [](cairo_t* cr) { arrow(cr, 1); }},
        {"back",
         [](cairo_t* cr) {  // a return arrow: along the top to the right, then down and back
             cairo_move_to(cr, -0.45, -0.25);
             cairo_line_to(cr, 0.2, -0.25);
             cairo_arc(cr, 0.2, 0.05, 0.3, -M_PI / 2, M_PI / 2);
             cairo_line_to(cr, -0.1, 0.35);
             cairo_stroke(cr);
             cairo_move_to(cr, -0.2, -0.5);
             cairo_line_to(cr, -0.47, -0.25);
             cairo_line_to(cr, -0.2, 0);
             cairo_stroke(cr);
         }},
        {"toggle",
         [](cairo_t* cr) {
             for (double y : {-0.35, 0.0, 0.35}) {
                 cairo_move_to(cr, -0.45, y);
                 cairo_line_to(cr, 0.45, y);
             }
             cairo_stroke(cr);
         }},
        {"calculate",
         [](cairo_t* cr) {  // an equals sign
             for (double y : {-0.18, 0.18}) {
                 cairo_move_to(cr, -0.4, y);
                 cairo_line_to(cr, 0.4, y);
             }
             cairo_stroke(cr);
         }},
        {"clear",
         [](cairo_t* cr) {
             cairo_move_to(cr, -0.35, -0.35);
             cairo_line_to(cr, 0.35, 0.35);
             cairo_move_to(cr, 0.35, -0.35);
             cairo_line_to(cr, -0.35, 0.35);
             cairo_stroke(cr);
         }},
        {"exit",
         [](cairo_t* cr) {  // a door frame with an arrow leaving it to the right
             cairo_move_to(cr, 0.1, -0.5);
             cairo_line_to(cr, -0.45, -0.5);
             cairo_line_to(cr, -0.45, 0.5);
             cairo_line_to(cr, 0.1, 0.5);
             cairo_stroke(cr);
             cairo_move_to(cr, -0.15, 0);
             cairo_line_to(cr, 0.5, 0);
             cairo_move_to(cr, 0.25, -0.25);
             cairo_line_to(cr, 0.5, 0);
             cairo_line_to(cr, 0.25, 0.25);
             cairo_stroke(cr);
         }},
        {"scroll-up", [](cairo_t* cr) { chevron(cr, -1); }},
        {"scroll-down", [](cairo_t* cr) { chevron(cr, 1); }},
    };
    return table;
}

}  // namespace

bool drawIcon(cairo_t* cr, const std::string& icon, double x, double y, double width, double height, bool pressed) {
    auto glyph = glyphs().find(icon);
    if (glyph == glyphs().end()) return false;
    const double radius = std::min(width, height) / 2;
    cairo_save(cr);
    cairo_translate(cr, x + width / 2, y + height / 2);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, radius * 0.94, 0, 2 * M_PI);
    if (pressed)
        cairo_set_source_rgb(cr, 0.20, 0.10, 0.36);
    else
        cairo_set_source_rgb(cr, 0.33, 0.18, 0.58);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, radius * 0.06);
    cairo_stroke(cr);
    cairo_scale(cr, radius * 0.9, radius * 0.9);
    cairo_set_line_width(cr, 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    glyph->second(cr);
    cairo_restore(cr);
    return true;
}

}  // namespace bodyguide

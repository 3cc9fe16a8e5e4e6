#include "platform/figure_painter.h"

#include <algorithm>
#include <cmath>

#include "figures/solver.h"

namespace bodyguide {

using namespace figures;

namespace {

struct Rgb {
    double r, g, b;
};
constexpr Rgb hex(unsigned v) { return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0}; }

Rgb colourOf(Tone tone) {
    switch (tone) {
        case Tone::Body: return hex(0x660099);
        case Tone::FarBody: return hex(0x47006b);
        case Tone::Muscle: return hex(0xe0457b);
        case Tone::FarMuscle: return hex(0xa8325c);
        case Tone::Iron: return hex(0x4b4b57);
        case Tone::Frame: return hex(0x8c8c99);
        case Tone::Pad: return hex(0xc9c4d6);
        case Tone::Cable: return hex(0x4b4b57);
        case Tone::Floor: break;
    }
    return hex(0xb8abd1);  // the card's border
}
constexpr Rgb arrowColour = hex(0x5a4a78);

void capsulePath(cairo_t* cr, double ax, double ay, double ra, double bx, double by, double rb) {
    const double dx = bx - ax, dy = by - ay, d = std::hypot(dx, dy);
    cairo_new_sub_path(cr);
    if (d <= std::abs(ra - rb) + 1e-6) {
        const bool aBig = ra >= rb;
        cairo_arc(cr, aBig ? ax : bx, aBig ? ay : by, std::max(ra, rb), 0, 2 * M_PI);
        return;
    }
    const double phi = std::atan2(dy, dx), gamma = std::acos((ra - rb) / d);
    cairo_arc(cr, ax, ay, ra, phi + gamma, phi - gamma + 2 * M_PI);
    cairo_arc(cr, bx, by, rb, phi - gamma, phi + gamma);
    cairo_close_path(cr);
}

void drawShape(cairo_t* cr, const Placement& m, const Shape& s) {
    const Rgb c = colourOf(s.tone);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_new_path(cr);
    switch (s.form) {
        case Shape::Form::Capsule:
            capsulePath(cr, m.x(s.a.x), m.y(s.a.y), std::max(s.ra * m.scale, 0.5), m.x(s.b.x), m.y(s.b.y), std::max(s.rb * m.scale, 0.5));
            cairo_fill(cr);
            break;
        case Shape::Form::Circle:
            cairo_arc(cr, m.x(s.a.x), m.y(s.a.y), s.ra * m.scale, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        case Shape::Form::Ring:
            cairo_arc(cr, m.x(s.a.x), m.y(s.a.y), s.ra * m.scale, 0, 2 * M_PI);
            cairo_set_line_width(cr, std::max(s.rb * m.scale, 1.0));
            cairo_stroke(cr);
            break;
        case Shape::Form::Box:
            cairo_move_to(cr, m.x(s.a.x), m.y(s.a.y));
            for (const Vec& v : {s.b, s.c, s.d}) cairo_line_to(cr, m.x(v.x), m.y(v.y));
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
    }
}

// Far side first, then the middle (trunk and head over the bench they lie on), then the near side.
void drawLayered(cairo_t* cr, const Placement& m, const std::vector<Shape>* fixed, const Pose& pose) {
    auto pass = [&](Layer layer, std::initializer_list<const std::vector<Shape>*> lists) {
        for (const std::vector<Shape>* list : lists)
            if (list)
                for (const Shape& s : *list)
                    if (s.layer == layer) drawShape(cr, m, s);
    };
    pass(Layer::Far, {fixed, &pose.body, &pose.equipment});
    pass(Layer::Middle, {fixed, &pose.equipment, &pose.body});
    pass(Layer::Near, {&pose.body, fixed, &pose.equipment});
}

void drawArrow(cairo_t* cr, const Placement& m, const std::vector<Vec>& path, double unit) {
    if (path.size() < 2) return;
    cairo_set_source_rgb(cr, arrowColour.r, arrowColour.g, arrowColour.b);
    cairo_set_line_width(cr, unit * 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    cairo_move_to(cr, m.x(path[0].x), m.y(path[0].y));
    for (std::size_t i = 1; i < path.size(); ++i) cairo_line_to(cr, m.x(path[i].x), m.y(path[i].y));
    cairo_stroke(cr);
    const Vec tip = path.back(), before = path[path.size() - 2];
    const double angle = std::atan2(-(tip.y - before.y), tip.x - before.x), head = unit * 9;
    const double tx = m.x(tip.x), ty = m.y(tip.y);
    cairo_move_to(cr, tx - head * std::cos(angle - 0.5), ty - head * std::sin(angle - 0.5));
    cairo_line_to(cr, tx, ty);
    cairo_line_to(cr, tx - head * std::cos(angle + 0.5), ty - head * std::sin(angle + 0.5));
    cairo_stroke(cr);
}

}  // namespace

FigurePainter::~FigurePainter() {
    for (auto& [key, drawn] : drawn_) cairo_surface_destroy(drawn.surface);
}

void FigurePainter::paint(cairo_t* cr, const FigureRecord& record, double width, double height) {
    const SolvedFigure& f = record.solved;
    const Placement m = placeIn(record, width, height);
    const double unit = std::clamp(width / 236, 0.6, 2.0);
    cairo_save(cr);
    const Rgb floor = colourOf(Tone::Floor);
    cairo_set_source_rgb(cr, floor.r, floor.g, floor.b);
    cairo_set_line_width(cr, unit * 1.5);
    const Area area = figureArea(width, height);
    cairo_move_to(cr, area.x, m.y(0));
    cairo_line_to(cr, area.x + area.width, m.y(0));
    cairo_stroke(cr);

    double moved = 0;
    if (f.path.size() >= 2) moved = length(f.path.back() - f.path.front());
    if (moved * m.scale > 6) {  // a small movement shows the arrow only, not a blurred double
        cairo_save(cr);
        const Bounds& b = f.bounds;
        cairo_rectangle(cr, m.x(b.left) - 2, m.y(b.top) - 2, b.width() * m.scale + 4, b.height() * m.scale + 4);
        cairo_clip(cr);  // the ghost's group covers the figure, not the whole box
        cairo_push_group(cr);
        drawLayered(cr, m, nullptr, f.start);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.25);
        cairo_restore(cr);
    }
    drawLayered(cr, m, &f.fixed, f.end);
    drawArrow(cr, m, f.path, unit);
    cairo_restore(cr);
}

Area FigurePainter::keptArea(double width, double height) {
    // The card is inset 1 with corners of radius 10: a rectangle inset 6 lies wholly inside it.
    constexpr double inset = 6;
    return {inset, inset, std::max(std::floor(width - 2 * inset), 1.0), std::max(std::floor(height - 2 * inset), 1.0)};
}

FigurePainter::Key FigurePainter::keyOf(const FigureRecord& record, double width, double height, double deviceScale) {
    return {&record, static_cast<int>(std::lround(width * 4)), static_cast<int>(std::lround(height * 4)),
            static_cast<int>(std::lround(deviceScale * 1000))};
}

cairo_surface_t* FigurePainter::surface(const std::shared_ptr<const FigureRecord>& record, double width, double height,
                                        double deviceScale, const std::function<void(cairo_t*)>& paintOver) {
    const Key key = keyOf(*record, width, height, deviceScale);
    if (auto it = drawn_.find(key); it != drawn_.end()) {
        order_.splice(order_.end(), order_, it->second.used);
        return it->second.surface;
    }
    const Area kept = keptArea(width, height);
    const int w = std::max(1, static_cast<int>(std::ceil(kept.width * deviceScale)));
    const int h = std::max(1, static_cast<int>(std::ceil(kept.height * deviceScale)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, cardRed, cardGreen, cardBlue);
    cairo_paint(cr);
    cairo_scale(cr, deviceScale, deviceScale);
    cairo_translate(cr, -kept.x, -kept.y);
    paint(cr, *record, width, height);
    if (paintOver) paintOver(cr);
    cairo_destroy(cr);
    keep(key, record, s);
    return s;
}

static std::size_t surfaceBytes(cairo_surface_t* s) {
    return static_cast<std::size_t>(cairo_image_surface_get_stride(s)) * static_cast<std::size_t>(cairo_image_surface_get_height(s));
}

void FigurePainter::keep(const Key& key, const std::shared_ptr<const FigureRecord>& record, cairo_surface_t* surface) {
    drawn_[key] = {record, surface, order_.insert(order_.end(), key)};
    bytes_ += surfaceBytes(surface);
    while (bytes_ > bytesLimit && order_.size() > 1) {
        auto oldest = drawn_.find(order_.front());
        bytes_ -= surfaceBytes(oldest->second.surface);
        cairo_surface_destroy(oldest->second.surface);
        drawn_.erase(oldest);
        order_.pop_front();
    }
}

}  // namespace bodyguide

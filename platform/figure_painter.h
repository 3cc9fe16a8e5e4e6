// FigurePainter: draws a solved figure record in the flat pictogram style, and keeps each drawing.
//
// A figure is painted once per record, box size and device scale into an image surface and kept
// like a decoded picture, so showing it again costs one copy. The painting itself: the start
// posture as a light ghost, the fixed equipment, the end posture far side first, the worked
// muscle tinted, the floor line and an arrow along the moving part's path, all fitted inside the
// box with a margin above the band the caption keeps.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <tuple>

#include "figures/figure_record.h"
#include "figures/solver.h"

namespace bodyguide {

class FigurePainter {
public:
    FigurePainter() = default;
    ~FigurePainter();
    FigurePainter(const FigurePainter&) = delete;
    FigurePainter& operator=(const FigurePainter&) = delete;

    // The figure drawn at `deviceScale` device pixels per stage unit for a `width` x `height`
    // box: the part of the box that `keptArea` gives, opaque on the card's colour, so showing it
    // is a plain copy; owned by the painter.
    // `paintOver`, given, paints what the drawing keeps beside the figure (its caption), in the
    // box's stage units, when the drawing is first made.
    cairo_surface_t* surface(const std::shared_ptr<const figures::FigureRecord>& record, double width, double height,
                             double deviceScale, const std::function<void(cairo_t*)>& paintOver = {});
    bool isDrawn(const figures::FigureRecord& record, double width, double height, double deviceScale) const {
        return drawn_.count(keyOf(record, width, height, deviceScale)) > 0;
    }
    // Paints the figure into `cr` with the box's top left at the origin, in stage units.
    static void paint(cairo_t* cr, const figures::FigureRecord& record, double width, double height);
    // Where the kept drawing stands in the box: the card's inside, in whole stage units, clear of
    // its border and of the rounded corners' outside.
    static figures::Area keptArea(double width, double height);
    // The card's colour, which the kept drawing is painted on.
    static constexpr double cardRed = 0.93, cardGreen = 0.91, cardBlue = 0.97;

private:
    using Key = std::tuple<const figures::FigureRecord*, int, int, int>;
    static Key keyOf(const figures::FigureRecord& record, double width, double height, double deviceScale);
    struct Drawn {
        std::shared_ptr<const figures::FigureRecord> record;  // keeps the key's record alive
        cairo_surface_t* surface = nullptr;
        std::list<Key>::iterator used;  // its place in the order of use
    };
    // Kept drawings are bounded in bytes, the least recently shown going first: a reader who
    // pages through every set does not keep every figure.
    static constexpr std::size_t bytesLimit = 32u << 20;
    void keep(const Key& key, const std::shared_ptr<const figures::FigureRecord>& record, cairo_surface_t* surface);
    std::map<Key, Drawn> drawn_;
    std::list<Key> order_;  // least recently used first
    std::size_t bytes_ = 0;
};

}  // namespace bodyguide

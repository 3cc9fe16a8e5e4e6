// Renderer: composes a frame of the scene tree with Cairo.
//
// It draws the root view's current screen and everything placed on it at any depth, in placement
// order (later objects on top), in stage units; the caller sets the scale. A frame drawn onto the
// surface that holds the last one repaints only the regions the stage marked changed: clipped to
// them, in whole device pixels, it paints what reaches into them and skips the rest. Pictures come from the
// cache, absent ones as placeholder cards with their caption; icons are vectors and control tiles
// are drawn once into kept surfaces; text blocks go through the text engine with their layout kept
// per block instance.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/figure_painter.h"
#include "platform/face_cache.h"
#include "platform/pictures.h"
#include "platform/text_engine.h"
#include "views/scene_spec.h"
#include "views/stage.h"

namespace bodyguide {

class DragPanel;
class PictureButton;
struct DataTable;

class Node;

class Renderer {
public:
    Renderer(TextEngine& text, PictureCache& pictures, FontService& fonts);

    // Draws the frame into `cr`, whose surface holds the last frame drawn: the regions changed
    // since then, or everything when `whole` (or on the first frame, or when the overlay
    // changed). `backdrop` paints, in device pixels, what lies around the stage. Returns the
    // device rectangles repainted (none when nothing changed).
    std::vector<cairo_rectangle_int_t> draw(cairo_t* cr, Stage& stage, bool whole = false,
                                            const std::function<void(cairo_t*)>& backdrop = {});
    // Draws the whole stage (background included) into a surface of its own, leaving the frame
    // kept on screen as it is (shots).
    void drawWhole(cairo_t* cr, const Stage& stage) { paint(cr, stage, nullptr); }
    // Whether the stage (or the overlay) changed since the last draw.
    bool needsFrame(const Stage& stage) const {
        return !drawnOnce_ || stage.changes() != drawnChanges_ || overlayRevision() != drawnOverlay_;
    }

    // Something drawn above the whole stage (the advertising placeholders), with a revision that
    // changes whenever its look does.
    struct Overlay {
        std::function<void(cairo_t*)> draw;
        std::function<unsigned()> revision;
    };
    void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    // Spare time: draws one figure of a page next to a shown page (at the last frame's scale), so
    // that turning to it finds the figure ready. Returns whether there was anything to do.
    bool drawAhead(const Stage& stage);
    // Spare time: lays out the first lines of one scrolling field on another page of a shown
    // view (nearest page first; an article behind the reader's menu), reading its file if it
    // reads ahead, so that opening it lays out nothing. Returns whether there was anything to do.
    bool layOutFieldsAhead(const Stage& stage);

    // Writes what is shown as a PNG at stage size; false if the file cannot be written.
    bool writePng(const Stage& stage, const std::string& file);

    // Paints the band of a table from `top` to `top + height` (table coordinates) with its top at
    // the current origin: the drawing the tiles keep (and a whole table, for comparison).
    void paintTableTile(cairo_t* cr, const DataTable& table, double width, double top, double height);

    // A control without its artwork is drawn as a tile with its caption: the caption block and
    // where it stands. Tiles of one size that one view shows together share one caption size, the
    // largest at which each of their captions fits on whole words inside the side margins.
    struct TileCaption {
        TextBlock block;  // no paragraphs: no caption
        Rect box;
    };
    static constexpr double tileCaptionMargin = 0.08;  // of the tile's width, on each side
    static constexpr std::array<int, 7> tileCaptionSizes{26, 24, 22, 20, 18, 16, 14};
    bool drawnAsTile(const PictureButton& button);
    TileCaption tileCaption(const PictureButton& button);

private:
    class Painter;
    // Paints the stage, only what reaches into `region` (device pixels) when it is given.
    void paint(cairo_t* cr, const Stage& stage, const cairo_region_t* region);
    void drawPicture(cairo_t* cr, const PictureFace& face, const Rect& box, bool pressed);
    void drawNumberField(cairo_t* cr, class NumberField& field, const Rect& box);
    void drawPlaceholder(cairo_t* cr, const std::string& caption, const Rect& box);
    void drawCard(cairo_t* cr, const Rect& card);
    void drawFigure(cairo_t* cr, const PictureFace& face, const Rect& box);
    cairo_surface_t* figureSurface(const PictureFace& face, double width, double height, double scale);
    // A drag panel's table from data: drawn in tiles at the device scale as they come into view,
    // kept with the panel, so a drag only shifts what is drawn.
    void drawTable(cairo_t* cr, DragPanel& panel);
    static void blit(cairo_t* cr, cairo_surface_t* surface, double x, double y, double scale);
    void drawTileFace(cairo_t* cr, const PictureButton& button, bool pressed);
    void drawButtonTile(cairo_t* cr, const TileCaption& caption, const Rect& box, bool pressed);
    static Rect tileRect(const Rect& box);
    static bool hasTileMark(const Rect& tile);
    static Rect tileCaptionBox(const Rect& box);
    int fittingCaptionSize(const std::string& caption, const Rect& textBox) const;
    void drawCaption(cairo_t* cr, const TextBlock& block, double x, double y);

    TextEngine& text_;
    PictureCache& pictures_;
    FigurePainter figures_;
    double lastScale_ = 0;  // device pixels per stage unit of the last frame
    FaceCache faces_;
    const cairo_region_t* drawable_ = nullptr;  // while painting: the device pixels it sets wholly
    cairo_rectangle_int_t stagePixels_{};       // and those the stage reaches into
    unsigned overlayRevision() const { return overlay_.revision ? overlay_.revision() : 0; }

    mutable std::map<std::string, int> fittingSizes_;  // by caption and box
    Overlay overlay_;
    bool drawnOnce_ = false;
    std::uint64_t drawnChanges_ = 0;
    unsigned drawnOverlay_ = 0;
    unsigned drawnFontSerial_ = 0;
};

}  // namespace bodyguide

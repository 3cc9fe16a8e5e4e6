#include "platform/renderer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <map>
#include <memory>

#include "figures/solver.h"
#include "platform/icons.h"
#include "platform/png_file.h"
#include "views/fields.h"
#include "views/module_container.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {
// The embedded font the placeholder captions are set in.
constexpr const char* captionFont = "Font3_12";
constexpr const char* captionFamily = "ae_AlMohanad";

TextBlock captionBlock(const std::string& caption, const Rect& box) {
    TextBlock block;
    block.width = box.width;
    block.height = box.height;
    block.verticalAlign = VerticalAlign::Middle;
    int size = static_cast<int>(std::clamp(std::min(box.width / 9, box.height / 4), 10.0, 26.0));
    TextRun run{caption, captionFamily, size, Weight::Normal, Colour{0x5a, 0x4a, 0x78}, 110};
    block.paragraphs.push_back(Paragraph{Align::Center, LastLineAlign::Center, {run}});
    return block;
}

void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    radius = std::min({radius, r.width / 2, r.height / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, r.x + r.width - radius, r.y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, r.x + r.width - radius, r.y + r.height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, r.x + radius, r.y + r.height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}
}  // namespace

Renderer::Renderer(TextEngine& text, PictureCache& pictures, FontService& fonts) : text_(text), pictures_(pictures) {
    if (fonts.isAvailable(captionFont)) fonts.registerFont(captionFont);
}

namespace {
// Every ink a node lays down lies within this much of its box (a field's frame is stroked on its
// edge).
constexpr double inkOverhang = 2;

// The device pixels a stage rectangle touches, grown by the overhang.
cairo_rectangle_int_t devicePixels(cairo_t* cr, const Rect& r, double overhang = inkOverhang) {
    double x0 = r.x - overhang, y0 = r.y - overhang;
    double x1 = r.x + r.width + overhang, y1 = r.y + r.height + overhang;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const int left = static_cast<int>(std::floor(std::min(x0, x1))), top = static_cast<int>(std::floor(std::min(y0, y1)));
    return {left, top, static_cast<int>(std::ceil(std::max(x0, x1))) - left, static_cast<int>(std::ceil(std::max(y0, y1))) - top};
}

std::vector<cairo_rectangle_int_t> rectanglesOf(const cairo_region_t* region) {
    std::vector<cairo_rectangle_int_t> out(static_cast<std::size_t>(cairo_region_num_rectangles(region)));
    for (std::size_t i = 0; i < out.size(); ++i) cairo_region_get_rectangle(region, static_cast<int>(i), &out[i]);
    return out;
}
}  // namespace

std::vector<cairo_rectangle_int_t> Renderer::draw(cairo_t* cr, Stage& stage, bool whole,
                                                  const std::function<void(cairo_t*)>& backdrop) {
    double unused = 0;
    lastScale_ = 1;
    cairo_user_to_device_distance(cr, &lastScale_, &unused);
    Stage::Damage damage = stage.takeDamage();

    // A font registered since the last frame may change how any text already drawn is shaped.
    whole = whole || damage.whole || !drawnOnce_ || overlayRevision() != drawnOverlay_ || text_.fontSerial() != drawnFontSerial_;
    drawnFontSerial_ = text_.fontSerial();
    drawnOnce_ = true;
    drawnChanges_ = stage.changes();
    drawnOverlay_ = overlayRevision();
    cairo_surface_t* target = cairo_get_target(cr);
    const cairo_rectangle_int_t surface{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    cairo_region_t* region = cairo_region_create_rectangle(&surface);
    if (!whole) {
        cairo_region_t* changed = cairo_region_create();
        for (const Rect& r : damage.regions) {
            const cairo_rectangle_int_t pixels = devicePixels(cr, r);
            cairo_region_union_rectangle(changed, &pixels);
        }
        cairo_region_intersect(region, changed);
        cairo_region_destroy(changed);
        // One rectangle, the extents of what changed: under a clip of several rectangles Cairo
        // draws glyphs along another path, whose antialiasing differs from a whole frame's.
        cairo_rectangle_int_t extents;
        cairo_region_get_extents(region, &extents);
        cairo_region_destroy(region);
        region = cairo_region_create_rectangle(&extents);
    }
    std::vector<cairo_rectangle_int_t> repainted = rectanglesOf(region);
    if (!repainted.empty()) {
        cairo_save(cr);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        for (const auto& r : repainted) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_restore(cr);
        cairo_clip(cr);
        if (backdrop) {
            cairo_save(cr);
            cairo_identity_matrix(cr);
            backdrop(cr);
            cairo_restore(cr);
        }
        paint(cr, stage, whole ? nullptr : region);
        cairo_restore(cr);
    }
    cairo_region_destroy(region);
    return repainted;
}

namespace {
// The first figure on the pages beside `view`'s shown page, and in the views it shows, that is
// not drawn yet.
const PictureSpec* figureAhead(PagedView& view, const std::function<bool(const PictureSpec&)>& drawn) {
    for (int page : {view.currentPage() + 1, view.currentPage() - 1})
        for (const auto& object : view.spec().objects)
            if (auto* p = dynamic_cast<const PictureSpec*>(object.get()); p && p->face.figure && p->pages.contains(page) && !drawn(*p))
                return p;
    const PictureSpec* found = nullptr;
    view.forEachChild([&](Node& child) {
        if (auto* inner = dynamic_cast<PagedView*>(&child); inner && !found) found = figureAhead(*inner, drawn);
    });
    return found;
}

// Whether an object may be a scrolling field to lay out ahead: one, or a file read ahead (which
// is read only once the object is chosen).
bool mayBeField(const ObjectSpec& object) {
    if (auto* later = dynamic_cast<const WhenShownSpec*>(&object)) return later->readsAhead();
    return dynamic_cast<const ScrollTextSpec*>(&object) != nullptr;
}

const ScrollTextSpec* fieldOf(const ObjectSpec& object) {
    if (auto* later = dynamic_cast<const WhenShownSpec*>(&object)) return dynamic_cast<const ScrollTextSpec*>(&later->built());
    return dynamic_cast<const ScrollTextSpec*>(&object);
}

// Prepares the field not prepared yet that stands nearest the shown page of `view` on another
// page, else one in the views it shows; only in views whose fonts are registered.
bool prepareFieldAhead(PagedView& view, const TextEngine& text) {
    if (!view.fontsReady()) return false;  // laid out before its fonts are, a field would be laid out again
    const int shown = view.currentPage();
    const ObjectSpec* nearest = nullptr;
    int best = 0;
    for (const auto& object : view.spec().objects) {
        const PageRange& pages = object->pages;
        if (pages.contains(shown) || text.prepared(object.get()) || !mayBeField(*object)) continue;
        const int distance = shown < pages.first ? pages.first - shown : shown - pages.last;
        if (!nearest || distance < best) nearest = object.get(), best = distance;
    }
    if (nearest) {
        const ScrollTextSpec* field = fieldOf(*nearest);
        return text.prepare(nearest, field ? &field->block : nullptr);  // no field: never chosen again
    }
    bool done = false;
    view.forEachChild([&](Node& child) {
        if (auto* inner = dynamic_cast<PagedView*>(&child); inner && !done) done = prepareFieldAhead(*inner, text);
    });
    return done;
}
}  // namespace

bool Renderer::layOutFieldsAhead(const Stage& stage) { return stage.root() && prepareFieldAhead(*stage.root(), text_); }

bool Renderer::drawAhead(const Stage& stage) {
    if (!stage.root() || lastScale_ <= 0) return false;
    const PictureSpec* next = figureAhead(*stage.root(), [&](const PictureSpec& p) {
        return figures_.isDrawn(*p.face.figure, p.width, p.height, lastScale_);
    });
    if (next) figureSurface(next->face, next->width, next->height, lastScale_);
    return next != nullptr;
}

// Draws one node of each kind; views draw nothing themselves, only what they hold.
class Renderer::Painter final : public NodeVisitor {
public:
    Painter(Renderer& renderer, cairo_t* cr, const cairo_region_t* region) : r_(renderer), cr_(cr), region_(region) {}

    void visit(PagedView& view) override {
        view.forEachChild([&](Node& child) {
            if (reaches(child)) child.accept(*this);
        });
    }
    void visit(ModuleContainer& container) override { visit(static_cast<PagedView&>(container)); }
    void visit(TextNode& text) override {
        if (fontsReady(text)) r_.text_.draw(cr_, text.block(), x(text), y(text), text.layoutCache(), text.revision());
    }
    void visit(PictureNode& picture) override { r_.drawPicture(cr_, picture.face(), picture.bounds(), false); }
    void visit(PanelNode& panel) override {
        const Colour c = panel.colour();
        const Rect box = panel.bounds();
        roundedRect(cr_, box, panel.radius());
        cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
        cairo_fill(cr_);
        if (const auto& edge = panel.edge()) {
            // A 2-unit edge inside the box, so the panel draws nothing outside it.
            roundedRect(cr_, Rect{box.x + 1, box.y + 1, box.width - 2, box.height - 2}, std::max(panel.radius() - 1, 0.0));
            cairo_set_source_rgb(cr_, edge->r / 255.0, edge->g / 255.0, edge->b / 255.0);
            cairo_set_line_width(cr_, 2);
            cairo_stroke(cr_);
        }
    }
    void visit(PictureButton& button) override {
        const ButtonSpec& spec = button.spec();
        const bool pressed = button.pressed() && !spec.plain;
        if (pressed && (!spec.pressedFace.file.empty() || !spec.pressedFace.icon.empty()))
            r_.drawPicture(cr_, spec.pressedFace, button.bounds(), false);
        else if (r_.drawnAsTile(button))
            r_.drawTileFace(cr_, button, pressed);
        else
            r_.drawPicture(cr_, spec.face, button.bounds(), pressed);
    }
    void visit(LabelButton& label) override {
        const Rect at = label.labelBox();
        if (label.fontsReady()) r_.text_.draw(cr_, label.label(), at.x, at.y, label.layoutCache(), 0);
    }
    void visit(NumberField& field) override { r_.drawNumberField(cr_, field, field.bounds()); }
    void visit(ScrollTextView& scroll) override {
        if (!fontsReady(scroll)) return;
        auto& cached = scroll.layoutCache();
        if (!cached.has_value()) cached = r_.text_.layout(scroll.block());
        std::any_cast<std::shared_ptr<const TextLayout>&>(cached)->draw(cr_, x(scroll), y(scroll), scroll.firstVisibleLine() - 1);
    }
    void visit(DragPanel& drag) override {
        if (drag.spec().table)
            r_.drawTable(cr_, drag);
        else
            r_.drawPicture(cr_, drag.face(), drag.bounds(), false);
    }

private:
    static bool fontsReady(const Node& node) { return !node.parent() || node.parent()->fontsReady(); }
    // Whether what the node draws reaches into the region repainted (views always do: their
    // children are asked one by one).
    bool reaches(Node& node) const {
        if (!region_ || dynamic_cast<PagedView*>(&node)) return true;
        const cairo_rectangle_int_t pixels = devicePixels(cr_, drawnArea(node));
        return cairo_region_contains_rectangle(region_, &pixels) != CAIRO_REGION_OVERLAP_OUT;
    }
    static double x(const Node& node) { return node.bounds().x; }
    static double y(const Node& node) { return node.bounds().y; }

    Renderer& r_;
    cairo_t* cr_;
    const cairo_region_t* region_;
};

void Renderer::paint(cairo_t* cr, const Stage& stage, const cairo_region_t* region) {
    // The device pixels this paint sets wholly: the region (else the surface) within the stage.
    double x0 = 0, y0 = 0, x1 = Stage::width, y1 = Stage::height;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const int left = static_cast<int>(std::ceil(std::min(x0, x1))), top = static_cast<int>(std::ceil(std::min(y0, y1)));
    const cairo_rectangle_int_t inside{left, top, static_cast<int>(std::floor(std::max(x0, x1))) - left,
                                       static_cast<int>(std::floor(std::max(y0, y1))) - top};
    cairo_region_t* drawable = cairo_region_create_rectangle(&inside);
    stagePixels_ = devicePixels(cr, {0, 0, Stage::width, Stage::height}, 0);
    if (region) cairo_region_intersect(drawable, region);
    drawable_ = drawable;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, Stage::width, Stage::height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.97, 0.96, 0.99);
    cairo_paint(cr);
    if (stage.root()) {
        Painter painter(*this, cr, region);
        stage.root()->accept(painter);
    }
    if (overlay_.draw) overlay_.draw(cr);
    cairo_restore(cr);
    drawable_ = nullptr;
    cairo_region_destroy(drawable);
}

void Renderer::drawNumberField(cairo_t* cr, NumberField& field, const Rect& box) {
    const bool focused = field.stage().focused() == &field;
    cairo_save(cr);
    roundedRect(cr, box, 6);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    if (focused)
        cairo_set_source_rgb(cr, 0.40, 0.0, 0.80);
    else
        cairo_set_source_rgb(cr, 0.62, 0.56, 0.72);
    cairo_set_line_width(cr, focused ? 2 : 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (!field.parent() || field.parent()->fontsReady())
        text_.draw(cr, field.shown(), box.x, box.y, field.layoutCache(), field.revision());
}

void Renderer::drawPicture(cairo_t* cr, const PictureFace& face, const Rect& box, bool pressed) {
    // Icons are drawn once per look, size and scale, then blitted.
    const char* const state = pressed ? "+" : "-";
    if (!face.icon.empty()) {
        faces_.draw(cr, std::string("icon") + state + face.icon, box, 1, drawable_, stagePixels_,
                    [&](cairo_t* c) { drawIcon(c, face.icon, box.x, box.y, box.width, box.height, pressed); });
        return;
    }
    if (face.figure) {
        drawFigure(cr, face, box);
        return;
    }
    cairo_surface_t* picture = pictures_.get(face.file);
    if (!picture) {
        drawPlaceholder(cr, face.caption, box);
        return;
    }
    const double w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.width, box.height);
    cairo_clip(cr);
    cairo_translate(cr, box.x, box.y);
    cairo_scale(cr, box.width / w, box.height / h);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    if (pressed) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
        cairo_mask_surface(cr, picture, 0, 0);
    }
    cairo_restore(cr);
}

// The picture card both figures and placeholders are drawn on.
void Renderer::drawCard(cairo_t* cr, const Rect& card) {
    roundedRect(cr, card, 10);
    cairo_set_source_rgb(cr, FigurePainter::cardRed, FigurePainter::cardGreen, FigurePainter::cardBlue);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.72, 0.67, 0.82);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A figure drawn from its record, kept at the device scale with its caption in the band below:
// showing it again is the card's outline and one copy.
void Renderer::drawFigure(cairo_t* cr, const PictureFace& face, const Rect& box) {
    Rect card{box.x + 1, box.y + 1, box.width - 2, box.height - 2};
    if (card.width <= 0 || card.height <= 0) return;
    double scale = 1, unused = 0;
    cairo_user_to_device_distance(cr, &scale, &unused);
    cairo_save(cr);
    drawCard(cr, card);
    const figures::Area kept = FigurePainter::keptArea(box.width, box.height);
    blit(cr, figureSurface(face, box.width, box.height, scale), box.x + kept.x, box.y + kept.y, scale);
    cairo_restore(cr);
}

cairo_surface_t* Renderer::figureSurface(const PictureFace& face, double width, double height, double scale) {
    return figures_.surface(face.figure, width, height, scale, [&](cairo_t* cr) {
        if (face.caption.empty()) return;
        const figures::Area area = figures::figureArea(width, height);
        const double top = area.y + area.height + area.y * 0.5;
        Rect textBox{7, top, width - 14, height - top - 6};
        TextBlock block = captionBlock(face.caption, textBox);
        block.paragraphs[0].runs[0].size = static_cast<int>(std::clamp(width / 13, 10.0, 20.0));
        drawCaption(cr, block, textBox.x, textBox.y);
    });
}

void Renderer::drawPlaceholder(cairo_t* cr, const std::string& caption, const Rect& box) {
    Rect card{box.x + 1, box.y + 1, box.width - 2, box.height - 2};
    if (card.width <= 0 || card.height <= 0) return;
    cairo_save(cr);
    drawCard(cr, card);

    // A small landscape glyph above the caption says "picture".
    const double glyph = std::min(card.width, card.height) * 0.22;
    const double gx = card.x + card.width / 2, gy = card.y + card.height * 0.3;
    cairo_set_source_rgb(cr, 0.72, 0.67, 0.82);
    cairo_new_path(cr);
    cairo_move_to(cr, gx - glyph, gy + glyph * 0.5);
    cairo_line_to(cr, gx - glyph * 0.3, gy - glyph * 0.4);
    cairo_line_to(cr, gx + glyph * 0.15, gy + glyph * 0.1);
    cairo_line_to(cr, gx + glyph * 0.5, gy - glyph * 0.2);
    cairo_line_to(cr, gx + glyph, gy + glyph * 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, gx + glyph * 0.55, gy - glyph * 0.6, glyph * 0.16, 0, 2 * M_PI);
    cairo_fill(cr);

    if (!caption.empty()) {
        Rect textBox{card.x + 6, card.y + card.height * 0.45, card.width - 12, card.height * 0.5};
        drawCaption(cr, captionBlock(caption, textBox), textBox.x, textBox.y);
    }
    cairo_restore(cr);
}

namespace {

constexpr double tileHeight = 240;
constexpr const char* tableFamily = "ae_AlMohanad";

// The drawn tiles of one table at one device scale, freed with the panel that keeps them.
struct TableTiles {
    double scale = 0;
    std::map<int, cairo_surface_t*> tiles;
    TableTiles() = default;
    TableTiles(const TableTiles&) = delete;
    TableTiles& operator=(const TableTiles&) = delete;
    ~TableTiles() {
        for (auto& [index, surface] : tiles) cairo_surface_destroy(surface);
    }
};

void fillRow(cairo_t* cr, double y, double width, double height, double r, double g, double b) {
    cairo_rectangle(cr, 0, y, width, height);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill(cr);
}

TextBlock cellBlock(const std::string& text, double width, double height, int size, Colour colour, Align align) {
    TextBlock block;
    block.width = width;
    block.height = height;
    block.verticalAlign = VerticalAlign::Middle;
    TextRun run{text, tableFamily, size, Weight::Normal, colour, 100};
    block.paragraphs.push_back(Paragraph{align, LastLineAlign::Center, {run}});
    return block;
}

}  // namespace

void Renderer::drawTable(cairo_t* cr, DragPanel& panel) {
    const DataTable& table = *panel.spec().table;
    const Rect box = panel.bounds();
    const Rect area = panel.visibleArea();
    const double top = std::max({area.y, box.y, 0.0}), bottom = std::min({area.y + area.height, box.y + box.height, Stage::height});
    if (top >= bottom) return;
    double scale = 1, unused = 0;
    cairo_user_to_device_distance(cr, &scale, &unused);
    scale = std::max(std::abs(scale), 1.0);
    auto& cache = panel.drawCache();
    auto* tiles = std::any_cast<std::shared_ptr<TableTiles>>(&cache);
    if (!tiles || (*tiles)->scale != scale) {
        cache = std::make_shared<TableTiles>();
        tiles = std::any_cast<std::shared_ptr<TableTiles>>(&cache);
        (*tiles)->scale = scale;
    }
    cairo_save(cr);
    cairo_rectangle(cr, area.x, top, area.width, bottom - top);
    cairo_clip(cr);
    const int first = static_cast<int>(std::floor((top - box.y) / tileHeight));
    const int last = static_cast<int>(std::floor((bottom - box.y - 1e-9) / tileHeight));
    for (int index = std::max(first, 0); index <= last; ++index) {
        const double tileTop = index * tileHeight;
        if (tileTop >= table.height()) break;
        cairo_surface_t*& tile = (*tiles)->tiles[index];
        if (!tile) {
            tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(box.width * scale)),
                                              static_cast<int>(std::ceil(tileHeight * scale)));
            cairo_t* tc = cairo_create(tile);
            cairo_scale(tc, scale, scale);
            paintTableTile(tc, table, box.width, tileTop, tileHeight);
            cairo_destroy(tc);
        }
        blit(cr, tile, box.x, box.y + tileTop, scale);
    }
    // The column headings stay at the top of the viewport once the table is pulled up.
    if (box.y + table.topMargin < top) {
        cairo_surface_t*& header = (*tiles)->tiles[-1];
        if (!header) {
            header = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(box.width * scale)),
                                                static_cast<int>(std::ceil(DataTable::headerHeight * scale)));
            cairo_t* hc = cairo_create(header);
            cairo_scale(hc, scale, scale);
            paintTableTile(hc, table, box.width, table.topMargin, DataTable::headerHeight);
            cairo_destroy(hc);
        }
        blit(cr, header, box.x, top, scale);
    }
    cairo_restore(cr);
}

void Renderer::blit(cairo_t* cr, cairo_surface_t* surface, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1 / scale, 1 / scale);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Paints the band of the table from `top` to `top + height` (table coordinates) with its top at 0.
void Renderer::paintTableTile(cairo_t* cr, const DataTable& table, double width, double top, double height) {
    const Colour ink{0x2b, 0x1b, 0x4b}, white{0xff, 0xff, 0xff}, muted{0x6a, 0x5a, 0x86};
    cairo_translate(cr, 0, -top);
    auto visible = [&](double y, double h) { return y + h > top && y < top + height; };
    // Cells from the right: the first column at the right edge, as Arabic tables read.
    auto drawCells = [&](const std::vector<std::string>& cells, double y, double h, int size, Colour colour) {
        double right = width;
        for (std::size_t c = 0; c < cells.size() && c < table.columnWidths.size(); ++c) {
            const double w = table.columnWidths[c];
            const Align align = c == 0 && &cells != &table.columns ? Align::End : Align::Center;
            drawCaption(cr, cellBlock(cells[c], w - 12, h, size, colour, align), right - w + 6, y);
            right -= w;
        }
    };
    double y = table.topMargin;
    if (visible(y, DataTable::headerHeight)) {
        fillRow(cr, y, width, DataTable::headerHeight, 0.17, 0.11, 0.29);
        drawCells(table.columns, y, DataTable::headerHeight, 24, white);
    }
    y += DataTable::headerHeight;
    for (std::size_t i = 0; i < table.rows.size(); ++i, y += DataTable::rowHeight) {
        if (!visible(y, DataTable::rowHeight)) continue;
        const DataTable::Row& row = table.rows[i];
        if (!row.heading.empty()) {
            fillRow(cr, y, width, DataTable::rowHeight, 0.36, 0.17, 0.53);
            drawCaption(cr, cellBlock(row.heading, width - 16, DataTable::rowHeight, 24, white, Align::End), 8, y);
            continue;
        }
        const bool odd = i % 2 == 1;
        fillRow(cr, y, width, DataTable::rowHeight, odd ? 0.93 : 0.99, odd ? 0.91 : 0.98, odd ? 0.97 : 1.0);
        drawCells(row.cells, y, DataTable::rowHeight, 24, ink);
    }
    for (const std::string& note : table.notes) {
        if (visible(y, DataTable::rowHeight)) {
            fillRow(cr, y, width, DataTable::rowHeight, 0.97, 0.96, 0.99);
            drawCaption(cr, cellBlock(note, width - 16, DataTable::rowHeight, 22, ink, Align::End), 8, y);
        }
        y += DataTable::rowHeight;
    }
    if (!table.source.empty() && visible(y, DataTable::rowHeight)) {
        fillRow(cr, y, width, DataTable::rowHeight, 0.97, 0.96, 0.99);
        drawCaption(cr, cellBlock(table.source, width - 16, DataTable::rowHeight, 18, muted, Align::Center), 8, y);
    }
}

// A control without its artwork: a tile in the app's accent colour with a small mark and its
// caption, set in the size its group of tiles shares.
void Renderer::drawButtonTile(cairo_t* cr, const TileCaption& caption, const Rect& box, bool pressed) {
    const Rect tile = tileRect(box);
    if (tile.width <= 0 || tile.height <= 0) return;
    cairo_save(cr);
    roundedRect(cr, tile, 12);
    if (pressed)
        cairo_set_source_rgb(cr, 0.27, 0.12, 0.42);
    else
        cairo_set_source_rgb(cr, 0.36, 0.17, 0.53);
    cairo_fill(cr);
    // The mark: a ring above the caption, the tile's one ornament.
    if (hasTileMark(tile)) {
        const double mark = std::min(tile.width, tile.height) * 0.12;
        cairo_set_source_rgb(cr, 0.85, 0.78, 0.95);
        cairo_set_line_width(cr, 2.5);
        cairo_new_path(cr);
        cairo_arc(cr, tile.x + tile.width / 2, tile.y + tile.height * 0.27, mark, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    if (!caption.block.paragraphs.empty()) drawCaption(cr, caption.block, caption.box.x, caption.box.y);
    cairo_restore(cr);
}

// A tile is drawn once per caption, caption size, box and pressed state, then blitted.
void Renderer::drawTileFace(cairo_t* cr, const PictureButton& button, bool pressed) {
    const TileCaption caption = tileCaption(button);
    const Rect box = button.bounds();
    const int size = caption.block.paragraphs.empty() ? 0 : caption.block.paragraphs.front().runs.front().size;
    faces_.draw(cr, std::string("tile") + (pressed ? "+" : "-") + std::to_string(size) + ' ' + button.spec().face.caption, box, 1,
                drawable_, stagePixels_, [&](cairo_t* c) { drawButtonTile(c, caption, box, pressed); });
}

Rect Renderer::tileRect(const Rect& box) { return {box.x + 1, box.y + 1, box.width - 2, box.height - 2}; }

bool Renderer::hasTileMark(const Rect& tile) { return tile.height >= 110; }

Rect Renderer::tileCaptionBox(const Rect& box) {
    const Rect tile = tileRect(box);
    const double side = tile.width * tileCaptionMargin;
    const double top = hasTileMark(tile) ? tile.height * 0.42 : 0;
    return {tile.x + side, tile.y + top, tile.width - 2 * side, tile.height - top};
}

namespace {
bool captionFits(const TextLayout& laidOut, const Rect& textBox) {
    if (!laidOut.keepsWordsWhole() || laidOut.contentHeight() > textBox.height) return false;
    for (int line = 0; line < laidOut.lineCount(); ++line)
        if (laidOut.inkLeft(line) < 0 || laidOut.inkRight(line) > textBox.width) return false;
    return true;
}

TextBlock tileCaptionBlock(const std::string& caption, const Rect& textBox, int size) {
    TextBlock block;
    block.width = textBox.width;
    block.height = textBox.height;
    block.verticalAlign = VerticalAlign::Middle;
    TextRun run{caption, captionFamily, size, Weight::Normal, Colour{0xff, 0xff, 0xff}, 100};
    block.paragraphs.push_back(Paragraph{Align::Center, LastLineAlign::Center, {run}});
    return block;
}
}  // namespace

// The largest size at which the caption fits its box with no word broken across lines.
int Renderer::fittingCaptionSize(const std::string& caption, const Rect& textBox) const {
    const std::string key = caption + '\n' + std::to_string(textBox.width) + 'x' + std::to_string(textBox.height);
    if (auto known = fittingSizes_.find(key); known != fittingSizes_.end()) return known->second;
    int chosen = tileCaptionSizes.back();
    for (int size : tileCaptionSizes) {
        if (captionFits(*text_.layout(tileCaptionBlock(caption, textBox, size)), textBox)) {
            chosen = size;
            break;
        }
    }
    return fittingSizes_.emplace(key, chosen).first->second;
}

bool Renderer::drawnAsTile(const PictureButton& button) {
    const ButtonSpec& spec = button.spec();
    return spec.face.icon.empty() && !pictures_.get(spec.face.file);
}

// Tiles that stand together (the tiles of one size that one view shows now) share the largest
// caption size at which every caption of the group fits.
Renderer::TileCaption Renderer::tileCaption(const PictureButton& button) {
    const Rect box = button.bounds();
    const Rect textBox = tileCaptionBox(box);
    const std::string& caption = button.spec().face.caption;
    if (caption.empty()) return {{}, textBox};
    int size = fittingCaptionSize(caption, textBox);
    if (const PagedView* parent = button.parent()) {
        parent->forEachChild([&](Node& child) {
            auto* sibling = dynamic_cast<PictureButton*>(&child);
            if (!sibling || sibling == &button || !drawnAsTile(*sibling)) return;
            const Rect other = sibling->bounds();
            if (other.width != box.width || other.height != box.height || sibling->spec().face.caption.empty()) return;
            size = std::min(size, fittingCaptionSize(sibling->spec().face.caption, tileCaptionBox(other)));
        });
    }
    return {tileCaptionBlock(caption, textBox, size), textBox};
}

// Captions and cells are laid out through the engine, which shares the layouts of equal blocks.
void Renderer::drawCaption(cairo_t* cr, const TextBlock& block, double x, double y) { text_.layout(block)->draw(cr, x, y); }


bool Renderer::writePng(const Stage& stage, const std::string& file) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(Stage::width),
                                                          static_cast<int>(Stage::height));
    cairo_t* cr = cairo_create(surface);
    drawWhole(cr, stage);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool ok = writeRgbPng(cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
                                cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface), file);
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace bodyguide

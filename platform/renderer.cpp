#include "platform/renderer.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <map>
#include <memory>

#include "platform/icons.h"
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
    Stage::Damage damage = stage.takeDamage();
    whole = whole || damage.whole || !drawnOnce_ || overlayRevision() != drawnOverlay_;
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
        roundedRect(cr_, panel.bounds(), panel.radius());
        cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
        cairo_fill(cr_);
    }
    void visit(PictureButton& button) override {
        const ButtonSpec& spec = button.spec();
        const bool pressed = button.pressed() && !spec.plain;
        if (pressed && (!spec.pressedFace.file.empty() || !spec.pressedFace.icon.empty()))
            r_.drawPicture(cr_, spec.pressedFace, button.bounds(), false);
        else
            r_.drawPicture(cr_, spec.face, button.bounds(), pressed, true);
    }
    void visit(LabelButton& label) override {
        if (label.fontsReady()) r_.text_.draw(cr_, label.label(), x(label), y(label), label.layoutCache(), 0);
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

void Renderer::drawPicture(cairo_t* cr, const PictureFace& face, const Rect& box, bool pressed, bool control) {
    // Icons and tiles are drawn once per look, size and scale, then blitted.
    const char* const state = pressed ? "+" : "-";
    if (!face.icon.empty()) {
        faces_.draw(cr, std::string("icon") + state + face.icon, box, 1, drawable_, stagePixels_,
                    [&](cairo_t* c) { drawIcon(c, face.icon, box.x, box.y, box.width, box.height, pressed); });
        return;
    }
    cairo_surface_t* picture = pictures_.get(face.file);
    if (!picture) {
        if (control)
            faces_.draw(cr, std::string("tile") + state + face.caption, box, 1, drawable_, stagePixels_,
                        [&](cairo_t* c) { drawButtonTile(c, face.caption, box, pressed); });
        else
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

void Renderer::drawPlaceholder(cairo_t* cr, const std::string& caption, const Rect& box) {
    Rect card{box.x + 1, box.y + 1, box.width - 2, box.height - 2};
    if (card.width <= 0 || card.height <= 0) return;
    cairo_save(cr);
    roundedRect(cr, card, 10);
    cairo_set_source_rgb(cr, 0.93, 0.91, 0.97);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.72, 0.67, 0.82);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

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
// caption set large enough to read at arm's length.
void Renderer::drawButtonTile(cairo_t* cr, const std::string& caption, const Rect& box, bool pressed) {
    Rect tile{box.x + 1, box.y + 1, box.width - 2, box.height - 2};
    if (tile.width <= 0 || tile.height <= 0) return;
    cairo_save(cr);
    roundedRect(cr, tile, 12);
    if (pressed)
        cairo_set_source_rgb(cr, 0.27, 0.12, 0.42);
    else
        cairo_set_source_rgb(cr, 0.36, 0.17, 0.53);
    cairo_fill(cr);
    // The mark: a ring above the caption, the tile's one ornament.
    const double mark = std::min(tile.width, tile.height) * 0.12;
    const bool roomForMark = tile.height >= 110;
    if (roomForMark) {
        cairo_set_source_rgb(cr, 0.85, 0.78, 0.95);
        cairo_set_line_width(cr, 2.5);
        cairo_new_path(cr);
        cairo_arc(cr, tile.x + tile.width / 2, tile.y + tile.height * 0.27, mark, 0, 2 * M_PI);
        cairo_stroke(cr);
    }
    if (!caption.empty()) {
        const double top = roomForMark ? tile.height * 0.42 : 0;
        Rect textBox{tile.x + 4, tile.y + top, tile.width - 8, tile.height - top};
        // The largest size at which no word is broken and the caption fits the tile.
        const auto words = static_cast<int>(std::count(caption.begin(), caption.end(), ' ')) + 1;
        TextBlock block;
        for (int size : {26, 22, 19, 16}) {
            block = TextBlock{};
            block.width = textBox.width;
            block.height = textBox.height;
            block.verticalAlign = VerticalAlign::Middle;
            TextRun run{caption, captionFamily, size, Weight::Normal, Colour{0xff, 0xff, 0xff}, 100};
            block.paragraphs.push_back(Paragraph{Align::Center, LastLineAlign::Center, {run}});
            auto laidOut = text_.layout(block);
            if (laidOut->lineCount() <= words && laidOut->contentHeight() <= textBox.height) break;
        }
        drawCaption(cr, block, textBox.x, textBox.y);
    }
    cairo_restore(cr);
}

// Captions and cells are laid out through the engine, which shares the layouts of equal blocks.
void Renderer::drawCaption(cairo_t* cr, const TextBlock& block, double x, double y) { text_.layout(block)->draw(cr, x, y); }

namespace {
// An xRGB image surface as an 8-bit RGB PNG, compressed at a fast level: shots are written far
// more often than they are kept.
bool writeRgbPng(cairo_surface_t* surface, const std::string& file) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, out);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(pixels[x] >> 16);
                row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(pixels[x] >> 8);
                row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(pixels[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0 && ok;
}
}  // namespace

bool Renderer::writePng(const Stage& stage, const std::string& file) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(Stage::width),
                                                          static_cast<int>(Stage::height));
    cairo_t* cr = cairo_create(surface);
    drawWhole(cr, stage);
    cairo_destroy(cr);
    const bool ok = writeRgbPng(surface, file);
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace bodyguide

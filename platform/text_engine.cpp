#include "platform/text_engine.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace bodyguide {

namespace {

constexpr double margin = TextBlock::innerMargin;
// The first baseline stands this far (in ems of the first run) below the content's top, whatever
// the line height and however tall the substitute font's own ascent: the boxes of the content were
// sized for text that sits so.
constexpr double firstBaselineEms = 0.8;

double toUnits(int pango) { return static_cast<double>(pango) / PANGO_SCALE; }
int toPango(double units) {
    constexpr double limit = 1 << 30;  // far beyond any box; keeps absurd input from overflowing
    return static_cast<int>(std::lround(std::clamp(units * PANGO_SCALE, -limit, limit)));
}

// Text as Pango needs it: valid UTF-8 (a bad byte becomes U+FFFD rather than failing the layout).
std::string validUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

void insert(PangoAttrList* list, PangoAttribute* attribute, guint start, guint end) {
    attribute->start_index = start;
    attribute->end_index = end;
    pango_attr_list_insert(list, attribute);
}

PangoAlignment pangoAlignment(const Paragraph& paragraph) {
    auto fromLast = [](LastLineAlign a) {
        return a == LastLineAlign::Start ? PANGO_ALIGN_LEFT : a == LastLineAlign::Center ? PANGO_ALIGN_CENTER : PANGO_ALIGN_RIGHT;
    };
    switch (paragraph.align) {
        case Align::Start: return PANGO_ALIGN_LEFT;
        case Align::Center: return PANGO_ALIGN_CENTER;
        case Align::End: return PANGO_ALIGN_RIGHT;
        case Align::Justify: return fromLast(paragraph.lastLine);  // places the last line only
    }
    return PANGO_ALIGN_LEFT;
}

void setSource(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0); }

}  // namespace

// ---- TextLayout ----

TextLayout::~TextLayout() {
    for (PangoLayout* paragraph : paragraphs_) g_object_unref(paragraph);
}

const TextLayout::Line& TextLayout::lineAt(int line) const {
    return lines_[static_cast<std::size_t>(std::clamp(line, 0, lineCount() - 1))];
}

double TextLayout::lineTop(int line) const {
    complete();
    return lines_.empty() ? margin : lineAt(line).top;
}

double TextLayout::baseline(int line) const {
    complete();
    return lines_.empty() ? margin : lineAt(line).baseline;
}

double TextLayout::verticalOffset(int firstLine) const {
    // Scrolled: only the lines down to the first shown need be laid out (lineTop lays out all).
    if (firstLine > 0) {
        growTo(static_cast<std::size_t>(firstLine) + 1);
        if (lines_.empty()) return 0;
        const auto first = std::min(static_cast<std::size_t>(firstLine), lines_.size() - 1);
        return -(lines_[first].top - lines_.front().top);
    }
    if (verticalAlign_ == VerticalAlign::Top) return 0;
    double room = height_ - 2 * margin - contentHeight();
    if (room <= 0 || verticalAlign_ == VerticalAlign::Top) return 0;
    return verticalAlign_ == VerticalAlign::Middle ? room / 2 : room;
}

void TextLayout::drawBorder(cairo_t* cr) const {
    if (!border_ || border_->width <= 0) return;
    double w = border_->width;
    setSource(cr, border_->colour);
    // The frame lies inside the box, its outer edge on the box's edges.
    cairo_rectangle(cr, 0, 0, width_, height_);
    if (2 * w < width_ && 2 * w < height_) cairo_rectangle(cr, w, w, width_ - 2 * w, height_ - 2 * w);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
}

void TextLayout::layOutShown(int firstLine) const {
    // Only the lines that reach into the box are needed: those that start above its bottom.
    growTo(static_cast<std::size_t>(std::max(firstLine, 0)) + 1);
    firstLine = std::clamp(firstLine, 0, static_cast<int>(lines_.size()));
    const double from = lines_.empty() ? margin : lines_[static_cast<std::size_t>(std::min<int>(firstLine, static_cast<int>(lines_.size()) - 1))].top;
    while (bottomSoFar() - from < height_ && growOne()) {
    }
}

void TextLayout::draw(cairo_t* cr, double x, double y, int firstLine) const {
    layOutShown(firstLine);
    firstLine = std::clamp(firstLine, 0, static_cast<int>(lines_.size()));
    // What is drawn grows further in spare time: a scroll step then finds its lines laid out.
    if (paragraphs_.size() < block_.paragraphs.size()) engine_->noteGrowing(*this);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, width_, height_);
    cairo_clip(cr);
    drawBorder(cr);
    double dy = verticalOffset(firstLine);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (std::size_t i = static_cast<std::size_t>(firstLine); i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (std::min(line.top, line.inkTop) + dy > height_) break;
        if (std::max(line.top + line.height, line.inkBottom) + dy < 0) continue;
        cairo_move_to(cr, margin + line.x, line.baseline + dy);
        pango_cairo_show_layout_line(cr, line.line);
    }
    cairo_restore(cr);
}

void TextLayout::drawLine(cairo_t* cr, int line) const {
    if (line < 0 || line >= lineCount()) return;
    const Line& l = lines_[static_cast<std::size_t>(line)];
    cairo_move_to(cr, margin + l.x, l.baseline + verticalOffset(0));
    pango_cairo_show_layout_line(cr, l.line);
}

int TextLayout::clampFirstLine(int wanted) const {
    wanted = std::max(wanted, 1);
    const double room = height_ - 2 * margin;
    // The text fills the box from line `wanted` as soon as what follows it reaches past the box.
    growTo(static_cast<std::size_t>(wanted));
    while (lines_.size() >= static_cast<std::size_t>(wanted) &&
           bottomSoFar() - lines_[static_cast<std::size_t>(wanted) - 1].top <= room + 1e-9 && growOne()) {
    }
    if (lines_.size() >= static_cast<std::size_t>(wanted) &&
        bottomSoFar() - lines_[static_cast<std::size_t>(wanted) - 1].top > room + 1e-9)
        return wanted;
    // The whole text is laid out: the first line from which the rest fits.
    for (std::size_t line = 0; line < lines_.size(); ++line)
        if (bottomSoFar() - lines_[line].top <= room + 1e-9) return std::min(wanted, static_cast<int>(line) + 1);
    return 1;
}

bool TextLayout::keepsWordsWhole() const {
    complete();
    return std::none_of(lines_.begin(), lines_.end(), [](const Line& line) { return line.splitsWord; });
}

bool TextLayout::growOne() const {
    if (paragraphs_.size() >= block_.paragraphs.size()) return false;
    const Paragraph& paragraph = block_.paragraphs[paragraphs_.size()];
    PangoLayout* layout = engine_->layoutParagraph(paragraph, block_.width - 2 * margin);
    paragraphs_.push_back(layout);
    const bool first = lines_.empty();
    const std::size_t startIndex = lines_.size();
    const char* text = pango_layout_get_text(layout);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoRectangle ink, logical;
        pango_layout_iter_get_line_extents(iter, &ink, &logical);
        const double top = nextTop_;
        double baseline = toUnits(pango_layout_iter_get_baseline(iter));
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        const bool splitsWord = line->start_index > 0 && text[line->start_index - 1] != ' ';
        lines_.push_back({line, toUnits(logical.x), top + toUnits(logical.y), top + baseline, toUnits(logical.height),
                          top + toUnits(ink.y), top + toUnits(ink.y + ink.height), margin + toUnits(ink.x),
                          margin + toUnits(ink.x + ink.width), splitsWord});
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    // The first baseline sits firstBaselineEms of the first run's size below the content top;
    // every later line keeps its distance from it.
    if (first && !block_.paragraphs.front().runs.empty()) {
        const double size = std::max(block_.paragraphs.front().runs.front().size, 1);
        shift_ = margin + firstBaselineEms * size - lines_.front().baseline;
    }
    for (std::size_t i = startIndex; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        line.top += shift_;
        line.baseline += shift_;
        line.inkTop += shift_;
        line.inkBottom += shift_;
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    nextTop_ += toUnits(logical.height);
    contentHeight_ = nextTop_ - margin;
    return true;
}

// ---- TextEngine ----

TextEngine::TextEngine(FontRegistry& fonts, const FontCatalog& catalog) : fonts_(fonts), catalog_(catalog) {
    context_ = pango_font_map_create_context(fonts_.fontMap());
    // Metrics and positions in exact stage units whatever the drawing scale; grey anti-aliasing
    // with light hinting of the outlines only, which reads well on screens of any density.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context_, FALSE);
    pango_context_set_base_dir(context_, PANGO_DIRECTION_LTR);
    pango_context_set_language(context_, pango_language_from_string(TextBlock::locale));
}

TextEngine::~TextEngine() {
    for (auto& [key, description] : descriptions_) pango_font_description_free(description);
    g_object_unref(context_);
}

const PangoFontDescription* TextEngine::fontFor(const TextRun& run) const {
    int size = std::max(run.size, 1);
    auto key = std::make_tuple(run.family, size, run.weight);
    auto found = descriptions_.find(key);
    if (found != descriptions_.end()) return found->second;

    // The catalog's substitutes draw the family, in fallback order, in the weight of their face.
    std::string families = run.family;
    Weight weight = run.weight;
    double scale = 1;
    if (const EmbeddedFont* font = catalog_.byFamily(run.family); font && !font->substitutes.empty()) {
        families.clear();
        for (const std::string& name : font->substitutes) families += (families.empty() ? "" : ",") + name;
        weight = font->drawWeight;
        scale = font->drawScale;
    }
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, families.c_str());
    pango_font_description_set_weight(description, weight == Weight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(description, PANGO_STRETCH_NORMAL);
    pango_font_description_set_absolute_size(description, size * scale * PANGO_SCALE);
    descriptions_.emplace(key, description);
    return description;
}

namespace {

// A paragraph whose first strong letter is Arabic reads right to left inside its left-to-right
// paragraph: a right-to-left mark at each end keeps the marks and numbers that begin or end it
// (a numbered heading's "1. ", a final full stop) on the Arabic side of the line instead of
// pushing them to the other end. The marks are invisible and take their runs' look.
bool rightToLeftLetter(gunichar c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

bool readsRightToLeft(const Paragraph& paragraph) {
    for (const TextRun& run : paragraph.runs) {
        const std::string text = validUtf8(run.text);
        for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
            const gunichar c = g_utf8_get_char(p);
            if (rightToLeftLetter(c)) return true;
            if (g_unichar_isalpha(c)) return false;
        }
    }
    return false;
}

constexpr const char* rightToLeftMark = "\u200F";

}  // namespace

PangoAttrList* TextEngine::runAttributes(const Paragraph& paragraph, std::string& text) const {
    PangoAttrList* attributes = pango_attr_list_new();
    const bool marked = readsRightToLeft(paragraph);
    if (marked) text += rightToLeftMark;
    for (std::size_t i = 0; i < paragraph.runs.size(); ++i) {
        const TextRun& run = paragraph.runs[i];
        auto start = static_cast<guint>(i == 0 ? 0 : text.size());
        text += validUtf8(run.text);
        if (marked && i + 1 == paragraph.runs.size()) text += rightToLeftMark;
        auto end = static_cast<guint>(text.size());
        // An empty paragraph still takes its run's look: its attributes cover the empty line.
        if (text.empty()) end = PANGO_ATTR_INDEX_TO_TEXT_END;
        insert(attributes, pango_attr_font_desc_new(fontFor(run)), start, end);
        // A word too long for its line is broken without a hyphen: Arabic is never hyphenated.
        insert(attributes, pango_attr_insert_hyphens_new(FALSE), start, end);
        double lineHeight = std::max(run.size, 1) * run.lineHeight / 100;
        if (lineHeight > 0) insert(attributes, pango_attr_line_height_new_absolute(toPango(lineHeight)), start, end);
        if (run.colour) {
            const Colour& c = *run.colour;
            insert(attributes, pango_attr_foreground_new(c.r * 257, c.g * 257, c.b * 257), start, end);
        } else {
            // The smallest alpha Pango takes (0 means "not set"): nothing shows at 8 bits a channel.
            insert(attributes, pango_attr_foreground_alpha_new(1), start, end);
        }
    }
    return attributes;
}

PangoLayout* TextEngine::layoutParagraph(const Paragraph& paragraph, double width) const {
    PangoLayout* layout = pango_layout_new(context_);
    std::string text;
    PangoAttrList* attributes = runAttributes(paragraph, text);
    if (!paragraph.runs.empty()) pango_layout_set_font_description(layout, fontFor(paragraph.runs.front()));
    pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_width(layout, std::max(toPango(width), 0));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_justify(layout, paragraph.align == Align::Justify);
    pango_layout_set_alignment(layout, pangoAlignment(paragraph));
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    return layout;
}

namespace {

// Bounds of the shared layouts kept: their keys' bytes (mostly text) and their number.
constexpr std::size_t recentBytesLimit = 512 * 1024;
constexpr std::size_t recentCountLimit = 512;

template <typename T>
void appendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendText(std::string& key, const std::string& text) {
    appendBytes(key, text.size());
    key += text;
}

// Everything about a block that its layout depends on (its name does not count).
std::string contentKey(const TextBlock& block) {
    std::string key;
    appendBytes(key, block.width);
    appendBytes(key, block.height);
    appendBytes(key, block.verticalAlign);
    appendBytes(key, block.border.has_value());
    if (block.border) {
        appendBytes(key, block.border->colour);
        appendBytes(key, block.border->width);
    }
    for (const Paragraph& paragraph : block.paragraphs) {
        appendBytes(key, paragraph.align);
        appendBytes(key, paragraph.lastLine);
        appendBytes(key, paragraph.runs.size());
        for (const TextRun& run : paragraph.runs) {
            appendText(key, run.text);
            appendText(key, run.family);
            appendBytes(key, run.size);
            appendBytes(key, run.weight);
            appendBytes(key, run.colour.has_value());
            appendBytes(key, run.colour.value_or(Colour{}));
            appendBytes(key, run.lineHeight);
        }
    }
    return key;
}

}  // namespace

std::shared_ptr<const TextLayout> TextEngine::layout(const TextBlock& block) const {
    guint serial = pango_font_map_get_serial(fonts_.fontMap());
    if (serial != recentFontSerial_) {
        recentByKey_.clear();
        recent_.clear();
        recentBytes_ = 0;
        prepared_.clear();
        recentFontSerial_ = serial;
    }
    std::string key = contentKey(block);
    if (auto found = recentByKey_.find(key); found != recentByKey_.end()) {
        recent_.splice(recent_.end(), recent_, found->second);
        return found->second->layout;
    }
    std::shared_ptr<const TextLayout> made = layoutNow(block);
    if (key.size() > recentBytesLimit) return made;
    recentBytes_ += key.size();
    recent_.push_back({std::move(key), made});
    recentByKey_.emplace(recent_.back().key, std::prev(recent_.end()));
    while (recentBytes_ > recentBytesLimit || recent_.size() > recentCountLimit) {
        recentBytes_ -= recent_.front().key.size();
        recentByKey_.erase(recent_.front().key);
        recent_.pop_front();
    }
    return made;
}

namespace {
// Lines laid out ahead per spare moment: more than a scroll step of the article reader moves.
constexpr std::size_t aheadLines = 6;
}  // namespace

void TextEngine::noteGrowing(const TextLayout& layout) const {
    for (const auto& known : growing_)
        if (known.lock().get() == &layout) return;
    growing_.push_back(layout.weak_from_this());
}

unsigned TextEngine::fontSerial() const { return pango_font_map_get_serial(fonts_.fontMap()); }

bool TextEngine::layOutAhead() const {
    while (!growing_.empty()) {
        auto layout = growing_.front().lock();
        if (layout && layout->growBy(aheadLines)) return true;
        growing_.erase(growing_.begin());  // gone, or complete
    }
    return false;
}

bool TextEngine::prepare(const void* owner, const TextBlock* block) const {
    if (!prepared_.insert(owner).second) return false;
    if (block) layout(*block)->layOutShown(0);
    return true;
}

void TextEngine::forgetSharedLayouts() const {
    recentByKey_.clear();
    recent_.clear();
    recentBytes_ = 0;
    prepared_.clear();
}

std::vector<double> TextEngine::lineTops(const TextBlock& block) {
    auto laidOut = layout(block);
    std::vector<double> tops;
    for (int line = 0; line < laidOut->lineCount(); ++line) tops.push_back(laidOut->lineTop(line));
    return tops;
}

std::shared_ptr<const TextLayout> TextEngine::layoutNow(const TextBlock& block) const {
    std::shared_ptr<TextLayout> out(new TextLayout());
    out->engine_ = this;
    out->block_ = block;
    out->width_ = block.width;
    out->height_ = block.height;
    out->verticalAlign_ = block.verticalAlign;
    out->border_ = block.border;
    return out;
}

namespace {
struct CachedLayout {
    std::shared_ptr<const TextLayout> layout;
    std::uint64_t revision = 0;
    guint fontSerial = 0;
};
}  // namespace

void TextEngine::draw(cairo_t* cr, const TextBlock& block, double x, double y, std::any& cache,
                      std::uint64_t revision) const {
    guint serial = pango_font_map_get_serial(fonts_.fontMap());
    auto* cached = std::any_cast<CachedLayout>(&cache);
    if (!cached || cached->revision != revision || cached->fontSerial != serial) {
        cache = CachedLayout{layout(block), revision, serial};
        cached = std::any_cast<CachedLayout>(&cache);
    }
    cached->layout->draw(cr, x, y);
}

}  // namespace bodyguide

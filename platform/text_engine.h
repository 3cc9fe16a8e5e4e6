// TextEngine: lays out and draws TextBlock records with Pango and Cairo.
//
// Every paragraph is set left-to-right, the bidirectional algorithm ordering the Arabic inside it,
// in the embedded fonts only. Layout happens once in stage units, with unhinted metrics and
// unrounded glyph positions, so a TextLayout draws the same at any scale; drawing reuses it.
// The engine keeps caches without locks: use it from the UI thread only.
#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include <any>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/font_registry.h"
#include "views/fields.h"
#include "views/font_catalog.h"
#include "views/text_block.h"

namespace bodyguide {

class TextEngine;

// One laid-out block, in stage units, ready to draw many times. Paragraphs are laid out as they
// are first needed, in order: wrapping is per paragraph, so a layout grown paragraph by paragraph
// is the same as one made whole. Drawing lays out only what reaches into the box; every other
// question (line count, positions, heights) lays out the whole block first.
class TextLayout : public std::enable_shared_from_this<TextLayout> {
public:
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    int lineCount() const {
        complete();
        return static_cast<int>(lines_.size());
    }
    // y of the top of line `line` (0-based) from the box top, before vertical alignment (so the
    // first line's top is the inner margin); lines outside the range are clamped.
    double lineTop(int line) const;
    // The same, of the line's baseline.
    double baseline(int line) const;
    // Height of all lines, without the inner margins.
    double contentHeight() const {
        complete();
        return contentHeight_;
    }
    // The bottom of the last line, from the box top.
    double contentBottom() const {
        complete();
        return bottomSoFar();
    }
    // The highest first visible line, up to `wanted` (from 1), at which the text still fills the
    // box; laid out only as far as it takes to tell.
    int clampFirstLine(int wanted) const;
    // Paragraphs laid out so far, and in all (for tests and benchmarks).
    std::size_t paragraphsLaidOut() const { return paragraphs_.size(); }
    std::size_t paragraphCount() const { return block_.paragraphs.size(); }
    double width() const { return width_; }
    double height() const { return height_; }
    // The left and right edges of the ink of line `line` (0-based), from the box's left.
    double inkLeft(int line) const { return lineAt(line).inkLeft; }
    double inkRight(int line) const { return lineAt(line).inkRight; }
    // Whether every line ends between two words, none inside a word.
    bool keepsWordsWhole() const;

    // Lays out the lines that a draw from `firstLine` shows (and no more).
    void layOutShown(int firstLine) const;
    // Draws the block with its box's top-left at (x, y) in the current user space: border, then
    // the lines, clipped to the box; `firstLine` > 0 draws from that line at the top (for
    // scrolling; vertical alignment then is top).
    void draw(cairo_t* cr, double x, double y, int firstLine = 0) const;
    // Draws line `line` (0-based) alone where it stands in the box, unclipped and without the
    // border, so its ink can be measured apart from its neighbours'.
    void drawLine(cairo_t* cr, int line) const;

private:
    friend class TextEngine;
    TextLayout() = default;

    struct Line {
        PangoLayoutLine* line;  // owned by its paragraph's layout
        double x;               // left of the line from the box's content edge
        double top, baseline, height;
        double inkTop, inkBottom;
        double inkLeft, inkRight;
        bool splitsWord;  // the line before ends inside a word
    };

    const Line& lineAt(int line) const;
    double verticalOffset(int firstLine) const;
    void drawBorder(cairo_t* cr) const;
    // Lays out the next paragraph; false once all are.
    bool growOne() const;
    // Lays out paragraphs until `lines` more lines exist or all are; false if none was left.
    bool growBy(std::size_t lines) const {
        const std::size_t target = lines_.size() + lines;
        bool grown = false;
        while (lines_.size() < target && growOne()) grown = true;
        return grown;
    }
    void complete() const {
        while (growOne()) {
        }
    }
    // Grows until `lines` lines exist or the block is complete.
    void growTo(std::size_t lines) const {
        while (lines_.size() < lines && growOne()) {
        }
    }
    double bottomSoFar() const {
        return lines_.empty() ? TextBlock::innerMargin : lines_.back().top + lines_.back().height;
    }

    const TextEngine* engine_ = nullptr;
    TextBlock block_;
    double width_ = 0, height_ = 0;
    VerticalAlign verticalAlign_ = VerticalAlign::Top;
    std::optional<Border> border_;
    // Growing state: what has been laid out so far.
    mutable std::vector<PangoLayout*> paragraphs_;
    mutable std::vector<Line> lines_;
    mutable double nextTop_ = TextBlock::innerMargin;  // top of the next paragraph, before the shift
    mutable double shift_ = 0;                         // moves every line so the first baseline sits where it should
    mutable double contentHeight_ = 0;
};

class TextEngine : public TextMeasure {
public:
    std::vector<double> lineTops(const TextBlock& block) override;
    double contentBottom(const TextBlock& block) override { return layout(block)->contentBottom(); }
    int clampFirstLine(const TextBlock& block, int wanted) override { return layout(block)->clampFirstLine(wanted); }

    TextEngine(FontRegistry& fonts, const FontCatalog& catalog);
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // The block laid out. Blocks of the same content and box share one layout: views are made
    // anew on every entry of their screen, and a repeated entry then costs no layout.
    std::shared_ptr<const TextLayout> layout(const TextBlock& block) const;
    // Spare time: lays out the next paragraphs of a block that drawing left partly laid out (the
    // rest of an article below its box), at least a scroll step's lines of them, so that a later
    // scroll step finds its lines ready. Returns whether there was anything to do.
    bool layOutAhead() const;
    // Spare time: lays out the lines of `block` that its box shows when it is first drawn, once
    // per `owner` (the object the block is shown by), before it is shown; a null block is only
    // remembered. False when `owner` was prepared already.
    bool prepare(const void* owner, const TextBlock* block) const;
    bool prepared(const void* owner) const { return prepared_.count(owner) != 0; }
    // Forgets the shared layouts, so the next request for any block lays it out anew (benchmarks
    // of first layouts; layouts that blocks hold stay theirs).
    void forgetSharedLayouts() const;
    // Changes whenever fonts are registered: any text may then be laid out differently.
    unsigned fontSerial() const;
    // Draws with a per-instance cache kept in `cache` (an std::any the scene node owns); the
    // layout is redone only when `revision` changes, or when new fonts have been registered.
    void draw(cairo_t* cr, const TextBlock& block, double x, double y, std::any& cache,
              std::uint64_t revision) const;

private:
    friend class TextLayout;
    std::shared_ptr<const TextLayout> layoutNow(const TextBlock& block) const;
    PangoLayout* layoutParagraph(const Paragraph& paragraph, double width) const;
    PangoAttrList* runAttributes(const Paragraph& paragraph, std::string& text) const;
    const PangoFontDescription* fontFor(const TextRun& run) const;

    FontRegistry& fonts_;
    const FontCatalog& catalog_;
    PangoContext* context_ = nullptr;
    // Font descriptions by family, size and weight, made once.
    mutable std::map<std::tuple<std::string, int, Weight>, PangoFontDescription*> descriptions_;

    // Recently made layouts by block content, least recently used first; emptied when fonts change.
    struct Recent {
        std::string key;
        std::shared_ptr<const TextLayout> layout;
    };
    mutable std::list<Recent> recent_;
    mutable std::unordered_map<std::string_view, std::list<Recent>::iterator> recentByKey_;
    mutable std::size_t recentBytes_ = 0;
    mutable guint recentFontSerial_ = 0;
    // Layouts that drawing left partly laid out, for layOutAhead.
    mutable std::vector<std::weak_ptr<const TextLayout>> growing_;
    // The owners whose blocks prepare() has laid out; forgotten with the shared layouts.
    mutable std::set<const void*> prepared_;
    void noteGrowing(const TextLayout& layout) const;
};

}  // namespace bodyguide

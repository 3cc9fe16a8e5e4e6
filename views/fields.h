// The interactive field kinds: a number field the user types into, a text view that scrolls by
// whole lines, and a panel that one finger drags within bounds.
//
// NumberField holds the typed text and a caret; the platform feeds it keystrokes while it has the
// focus. It is the edge where typed text enters: text that is not valid UTF-8 is refused whole and
// the field keeps what it had, and the text never grows past maxLength bytes: typing that would
// pass it is cut after the last whole character that fits.
//
// ScrollTextView is a named block whose first visible line (from 1) code sets and the field
// clamps, between 1 and the last position at which the final line is in view; it measures its
// lines through the TextMeasure the stage is given. DragPanel follows the touch point that began
// its drag, its x held and its y kept within its bounds, until that touch point lifts.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "views/node.h"
#include "views/scene_spec.h"
#include "views/text_block.h"

namespace bodyguide {

// Line positions of a laid-out block, from the text engine.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Top of every laid-out line from the box's top (before any scrolling), and the bottom of the last.
    virtual std::vector<double> lineTops(const TextBlock& block) = 0;
    virtual double contentBottom(const TextBlock& block) = 0;
    // The highest first visible line up to `wanted` (from 1) at which the text still fills the
    // box: `wanted` itself unless it lies past the last position. Measures only as far as needed.
    virtual int clampFirstLine(const TextBlock& block, int wanted) = 0;
};

struct NumberFieldSpec final : ObjectSpec {
    TextBlock look;  // box and the look of the typed text (its first run)
    NodePtr instantiate(Stage& stage) const override;
};

class NumberField : public Node {
public:
    static constexpr std::size_t maxLength = 32;

    NumberField(Stage& stage, const NumberFieldSpec& spec);
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }

    const std::string& text() const { return text_; }
    bool isEmpty() const { return text_.empty(); }
    // Replaces the whole text as typing `text` into the emptied field would, the caret at its end
    // (the driver's "type", and code); false when refused, the field unchanged.
    bool setText(const std::string& text);
    void clear() { setText(""); }
    // Typing: inserts at the caret what fits of `typed` (false, inserting nothing, when it is not
    // valid UTF-8), deletes the character before the caret, moves the caret by characters.
    bool insert(const std::string& typed);
    void backspace();
    void moveCaret(int characters);
    std::size_t caret() const { return caret_; }  // a byte offset into text()

    // The block the field is drawn as: its look with the typed text.
    const TextBlock& shown() const { return shown_; }
    std::uint64_t revision() const { return revision_; }
    std::any& layoutCache() { return layoutCache_; }

private:
    void changed();

    std::string text_;
    std::size_t caret_ = 0;
    TextBlock shown_;
    std::uint64_t revision_ = 0;
    std::any layoutCache_;
};

struct ScrollTextSpec final : ObjectSpec {
    TextBlock block;
    NodePtr instantiate(Stage& stage) const override;
};

class ScrollTextView : public Node {
public:
    ScrollTextView(Stage& stage, const ScrollTextSpec& spec);
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }

    const TextBlock& block() const { return block_; }
    int firstVisibleLine() const { return first_; }
    // Sets the first visible line, kept between 1 and the last position.
    void setFirstVisibleLine(int line);
    int lastPosition();
    std::any& layoutCache() { return layoutCache_; }

private:
    TextBlock block_;
    int first_ = 1;
    int lastPosition_ = 0;  // 0: not measured yet
    std::any layoutCache_;
};

// A table drawn from data in place of a picture: column headings, then rows, each either cells
// (one per column, the first column at the right) or a heading across the table, then notes and
// a source line. Every row, note and the source line take one row height.
struct DataTable {
    static constexpr double headerHeight = 56, rowHeight = 36;
    struct Row {
        std::string heading;              // a heading row: cells empty
        std::vector<std::string> cells;
    };
    std::vector<std::string> columns;
    std::vector<double> columnWidths;     // right to left, summing to the table's width
    std::vector<Row> rows;
    std::vector<std::string> notes;
    std::string source;
    double topMargin = 0;                 // blank room above the header

    double height() const {
        return topMargin + headerHeight + rowHeight * static_cast<double>(rows.size() + notes.size() + (source.empty() ? 0 : 1));
    }
};

struct DragPanelSpec final : ObjectSpec {
    double width = 0, height = 0;
    PictureFace face;
    std::shared_ptr<const DataTable> table;  // drawn instead of the face when present
    std::optional<Rect> bounds;              // where a drag keeps it, in its view's coordinates
    std::optional<Rect> viewport;            // what of it shows, in its view's coordinates
    std::string touchBeginHandler, touchEndHandler;  // its handlers' names, if it is dragged
    NodePtr instantiate(Stage& stage) const override;
};

class DragPanel : public Node {
public:
    DragPanel(Stage& stage, std::shared_ptr<const DragPanelSpec> spec);
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }
    const PictureFace& face() const { return spec_->face; }
    const DragPanelSpec& spec() const { return *spec_; }
    // The renderer's drawn table (tiles at device scale); it lives and dies with the panel.
    std::any& drawCache() { return drawCache_; }
    // The part of the stage it may show: its viewport, else everything.
    Rect visibleArea() const;

    // Begins a drag by the event's touch point, keeping the offset between it and the panel;
    // `bounds` holds x, and y between bounds.y + bounds.height and bounds.y. While one finger
    // drags the panel, another finger's touch-begin changes nothing.
    void startDrag(const Event& touchBegin, Rect bounds);
    // Ends the drag begun by that touch point; any other touch point ends nothing.
    void stopDrag(int touchId);
    void follow(int touchId, Point at);
    bool dragging() const { return dragging_; }

private:
    std::shared_ptr<const DragPanelSpec> spec_;
    std::any drawCache_;
    bool dragging_ = false;
    int touchId_ = 0;
    Point offset_;
    Rect bounds_;
};

}  // namespace bodyguide

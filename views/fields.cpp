#include "views/fields.h"

#include <algorithm>

#include "views/paged_view.h"
#include "views/stage.h"

namespace bodyguide {

namespace {
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

NumberField::NumberField(Stage& stage, const NumberFieldSpec& spec)
    : Node(stage, spec.name, spec.position, spec.look.width, spec.look.height), shown_(spec.look) {
    shown_.replaceText("");
}

void NumberField::changed() {
    shown_.replaceText(text_);
    ++revision_;
    stage().markChanged();
}

void NumberField::setText(std::string text) {
    text_ = std::move(text);
    caret_ = text_.size();
    changed();
}

void NumberField::insert(const std::string& typed) {
    if (typed.empty() || text_.size() + typed.size() > maxLength) return;
    text_.insert(caret_, typed);
    caret_ += typed.size();
    changed();
}

void NumberField::backspace() {
    if (caret_ == 0) return;
    std::size_t start = caret_ - 1;
    while (start > 0 && continuation(text_[start])) --start;
    text_.erase(start, caret_ - start);
    caret_ = start;
    changed();
}

void NumberField::moveCaret(int characters) {
    for (; characters < 0 && caret_ > 0; ++characters)
        do --caret_;
        while (caret_ > 0 && continuation(text_[caret_]));
    for (; characters > 0 && caret_ < text_.size(); --characters)
        do ++caret_;
        while (caret_ < text_.size() && continuation(text_[caret_]));
    stage().markChanged();
}

ScrollTextView::ScrollTextView(Stage& stage, const ScrollTextSpec& spec)
    : Node(stage, spec.name, spec.position, spec.block.width, spec.block.height), block_(spec.block) {}

int ScrollTextView::lastPosition() {
    if (lastPosition_ > 0) return lastPosition_;
    TextMeasure* measure = stage().textMeasure();
    if (!measure) return 1;
    std::vector<double> tops = measure->lineTops(block_);
    const double bottom = measure->contentBottom(block_);
    const double room = block_.height - 2 * TextBlock::innerMargin;
    // The first line from which the rest of the text fits in the box.
    lastPosition_ = 1;
    for (std::size_t line = 0; line < tops.size(); ++line) {
        if (bottom - tops[line] <= room + 1e-9) {
            lastPosition_ = static_cast<int>(line) + 1;
            break;
        }
    }
    return lastPosition_;
}

void ScrollTextView::setFirstVisibleLine(int line) {
    TextMeasure* measure = stage().textMeasure();
    const int kept = line <= 1 || !measure ? 1 : measure->clampFirstLine(block_, line);
    if (kept == first_) return;
    first_ = kept;
    stage().markChanged();
}

DragPanel::DragPanel(Stage& stage, const DragPanelSpec& spec)
    : Node(stage, spec.name, spec.position, spec.width, spec.height), face_(spec.face) {}

void DragPanel::startDrag(const Event& touchBegin, Rect bounds) {
    const Point at = stagePosition();
    dragging_ = true;
    touchId_ = touchBegin.touchId;
    offset_ = {touchBegin.point.x - at.x, touchBegin.point.y - at.y};
    bounds_ = bounds;
    stage().trackDrag(*this, touchId_);
}

void DragPanel::stopDrag(int touchId) {
    if (dragging_ && touchId == touchId_) dragging_ = false;
}

void DragPanel::follow(int touchId, Point at) {
    if (!dragging_ || touchId != touchId_) return;
    Point parentAt = parent() ? parent()->stagePosition() : Point{};
    const double low = std::min(bounds_.y, bounds_.y + bounds_.height);
    const double high = std::max(bounds_.y, bounds_.y + bounds_.height);
    const double y = std::clamp(at.y - offset_.y - parentAt.y, low, high);
    setPosition({bounds_.x, y});
}

NodePtr NumberFieldSpec::instantiate(Stage& stage) const { return std::make_shared<NumberField>(stage, *this); }
NodePtr ScrollTextSpec::instantiate(Stage& stage) const { return std::make_shared<ScrollTextView>(stage, *this); }
NodePtr DragPanelSpec::instantiate(Stage& stage) const { return std::make_shared<DragPanel>(stage, *this); }

}  // namespace bodyguide

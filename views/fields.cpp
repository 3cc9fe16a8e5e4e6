#include "views/fields.h"

#include <algorithm>
#include <optional>

#include "views/paged_view.h"
#include "views/stage.h"

namespace bodyguide {

namespace {
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// What a UTF-8 lead byte announces: the sequence's length, the bits it carries, and the smallest
// code point that needs that length (anything below is an overlong form). Length 0: not a lead.
struct Lead {
    std::size_t length;
    char32_t bits;
    char32_t smallest;
};

Lead readLead(unsigned char byte) {
    if (byte < 0x80) return {1, byte, 0};
    if ((byte & 0xE0) == 0xC0) return {2, byte & 0x1Fu, 0x80};
    if ((byte & 0xF0) == 0xE0) return {3, byte & 0x0Fu, 0x800};
    if ((byte & 0xF8) == 0xF0) return {4, byte & 0x07u, 0x10000};
    return {0, 0, 0};
}

// The length of the UTF-8 character that starts at `at`; 0 when the bytes there are not one (a
// stray continuation byte, a cut sequence, an overlong form, a surrogate, past U+10FFFF).
std::size_t characterLength(const std::string& text, std::size_t at) {
    const Lead lead = readLead(static_cast<unsigned char>(text[at]));
    if (lead.length == 0 || text.size() - at < lead.length) return 0;
    char32_t code = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        if (!continuation(text[at + i])) return 0;
        code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < lead.smallest || code > 0x10FFFF || surrogate ? 0 : lead.length;
}

// The byte length of the longest run of whole characters from the start of `text` that fits in
// `room` bytes; nothing when any part of `text` is not valid UTF-8.
std::optional<std::size_t> fittingPrefix(const std::string& text, std::size_t room) {
    std::size_t fits = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = characterLength(text, at);
        if (length == 0) return std::nullopt;
        at += length;
        if (at <= room) fits = at;
    }
    return fits;
}
}  // namespace

NumberField::NumberField(Stage& stage, const NumberFieldSpec& spec)
    : Node(stage, spec.name, spec.position, spec.look.width, spec.look.height), shown_(spec.look) {
    shown_.replaceText("");
}

void NumberField::changed() {
    shown_.replaceText(text_);
    ++revision_;
    stage().markChanged(*this);
}

bool NumberField::setText(const std::string& text) {
    if (!fittingPrefix(text, maxLength)) return false;  // checked first, so a refusal changes nothing
    text_.clear();
    caret_ = 0;
    if (text.empty()) {
        changed();
        return true;
    }
    return insert(text);
}

bool NumberField::insert(const std::string& typed) {
    const std::optional<std::size_t> fits = fittingPrefix(typed, maxLength - text_.size());
    if (!fits) return false;
    if (*fits == 0) return true;  // nothing typed, or a full field: nothing changes
    text_.insert(caret_, typed, 0, *fits);
    caret_ += *fits;
    changed();
    return true;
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
    stage().markChanged(*this);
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
    stage().markChanged(*this);
}

DragPanel::DragPanel(Stage& stage, std::shared_ptr<const DragPanelSpec> spec)
    : Node(stage, spec->name, spec->position, spec->width, spec->height), spec_(std::move(spec)) {}

Rect DragPanel::visibleArea() const {
    if (!spec_->viewport) return {0, 0, Stage::width, Stage::height};
    const Point origin = parent() ? parent()->stagePosition() : Point{};
    const Rect& v = *spec_->viewport;
    return {origin.x + v.x, origin.y + v.y, v.width, v.height};
}

void DragPanel::startDrag(const Event& touchBegin, Rect bounds) {
    // One finger holds a panel: a second finger's touch-begin does not take it over.
    if (dragging_ && touchBegin.touchId != touchId_) return;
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
NodePtr DragPanelSpec::instantiate(Stage& stage) const {
    return std::make_shared<DragPanel>(stage, std::static_pointer_cast<const DragPanelSpec>(shared_from_this()));
}

}  // namespace bodyguide

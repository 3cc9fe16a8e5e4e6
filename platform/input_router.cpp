#include "platform/input_router.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "views/fields.h"
#include "views/module_container.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {

// Finds the last drawn object under the point: views draw nothing themselves, their objects do.
// An empty module container holds nothing, so it takes no part.
class TopmostDrawn final : public NodeVisitor {
public:
    explicit TopmostDrawn(Point at) : at_(at) {}
    Node* found = nullptr;
    NumberField* field = nullptr;  // set when the object found is a number field

    void visit(PagedView& view) override {
        view.forEachChild([&](Node& child) { child.accept(*this); });
    }
    void visit(ModuleContainer& container) override { visit(static_cast<PagedView&>(container)); }
    void visit(TextNode& node) override { leaf(node); }
    void visit(PictureNode& node) override { leaf(node); }
    void visit(PanelNode& node) override { leaf(node); }
    void visit(PictureButton& node) override { leaf(node); }
    void visit(LabelButton& node) override { leaf(node); }
    void visit(NumberField& node) override {
        if (leaf(node)) field = &node;
    }
    void visit(ScrollTextView& node) override { leaf(node); }
    void visit(DragPanel& node) override { leaf(node); }

private:
    bool leaf(Node& node) {
        if (!node.bounds().contains(at_)) return false;
        found = &node;
        field = nullptr;
        return true;
    }
    Point at_;
};

TopmostDrawn topmostAt(const Stage& stage, Point at) {
    TopmostDrawn finder(at);
    if (stage.root()) stage.root()->accept(finder);
    return finder;
}

}  // namespace

Node* InputRouter::hitTest(Point at, EventKind kind) const {
    Node* topmost = topmostAt(stage_, at).found;
    // The object itself, or the nearest view holding it, that takes this kind of event.
    for (Node* n = topmost; n; n = n->parent())
        if (n->hasHandler(kind)) return n;
    return nullptr;
}

void InputRouter::setPressed(Node* node, bool pressed) {
    if (auto* control = dynamic_cast<Control*>(node)) control->setPressed(pressed);
}

void InputRouter::press(int touchId, Point at, Millis time) {
    if (pressFilter_ && pressFilter_(at)) return;
    pressThrough(touchId, at, time);
}

void InputRouter::pressThrough(int touchId, Point at, Millis time) {
    if (!stage_.touchPointMode()) return;
    Touch touch;
    touch.start = at;
    touch.startTime = time;
    if (Node* target = hitTest(at, EventKind::Tap)) {
        touch.tapTarget = target->shared_from_this();
        setPressed(target, true);
    }
    touches_[touchId] = touch;
    if (Node* target = hitTest(at, EventKind::TouchBegin))
        stage_.deliver(*target, Event{EventKind::TouchBegin, target, at, touchId});
}

void InputRouter::move(int touchId, Point at) {
    auto it = touches_.find(touchId);
    if (it == touches_.end()) return;
    stage_.touchMoved(touchId, at);
    Touch& touch = it->second;
    if (!touch.slipped && std::hypot(at.x - touch.start.x, at.y - touch.start.y) > tapSlop) {
        touch.slipped = true;
        if (auto target = touch.tapTarget.lock()) setPressed(target.get(), false);
    }
}

// A tap on a number field gives it the typing focus; a tap anywhere else takes it away.
void InputRouter::focusFieldAt(Point start, Point at) {
    NumberField* field = topmostAt(stage_, at).field;
    if (field && field->bounds().contains(start)) {
        stage_.focus(field);
    } else if (stage_.focused()) {
        stage_.focus(nullptr);
    }
}

void InputRouter::release(int touchId, Point at, Millis time) {
    move(touchId, at);
    auto it = touches_.find(touchId);
    if (it == touches_.end()) return;
    Touch touch = it->second;
    touches_.erase(it);
    auto pressedTarget = touch.tapTarget.lock();
    if (pressedTarget) setPressed(pressedTarget.get(), false);

    if (Node* target = hitTest(at, EventKind::TouchEnd))
        stage_.deliver(*target, Event{EventKind::TouchEnd, target, at, touchId});
    stage_.touchLifted(touchId);
    focusFieldAt(touch.start, at);

    const bool inTime = time - touch.startTime <= tapTime;
    if (!pressedTarget || pressedTarget->discarded() || touch.slipped || !inTime) return;
    if (hitTest(at, EventKind::Tap) != pressedTarget.get()) return;
    stage_.deliver(*pressedTarget, Event{EventKind::Tap, pressedTarget.get(), at, touchId});
}

std::optional<Point> InputRouter::aimPoint(const Node& node) {
    const Rect box = node.bounds();
    const double left = std::max(box.x, 0.0), right = std::min(box.x + box.width, Stage::width);
    const double top = std::max(box.y, 0.0), bottom = std::min(box.y + box.height, Stage::height);
    if (left >= right || top >= bottom) return std::nullopt;
    return Point{(left + right) / 2, (top + bottom) / 2};
}

int InputRouter::freeTouchId() const {
    int id = 0;
    while (touches_.count(id)) ++id;
    return id;
}

namespace {

// A node as messages name it: its instance-name path, or the named view an unnamed object is on.
std::string quoted(const Node& node) {
    const std::string path = node.path();
    if (!node.name().empty()) return "\"" + path + "\"";
    return path.empty() ? "an unnamed object" : "an unnamed object of \"" + path + "\"";
}

bool within(const Node* node, const Node& control) {
    for (; node; node = node->parent())
        if (node == &control) return true;
    return false;
}

std::string pointText(Point p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", p.x, p.y);
    return text;
}

}  // namespace

// Told before the finger goes down: the press and release that follow at the same point take the
// path told here, and the control may be gone once they have.
std::string InputRouter::missedBy(const Node& control) const {
    const std::optional<Point> at = aimPoint(control);
    if (!at) return quoted(control) + " has no part on the stage";
    if (!stage_.touchPointMode()) return "taps reach no control before the touch-point input mode is selected";
    Node* tapTaker = hitTest(*at, EventKind::Tap);
    Node* beginTaker = hitTest(*at, EventKind::TouchBegin);
    if (tapTaker == &control || beginTaker == &control) return "";
    const std::string where = "the tap at " + pointText(*at);
    if (Node* taker = tapTaker ? tapTaker : beginTaker) return where + " is taken by " + quoted(*taker) + ", not " + quoted(control);
    const Node* drawn = topmostAt(stage_, *at).found;
    if (!drawn || within(drawn, control)) return where + " reaches no control: " + quoted(control) + " takes no tap";
    return where + " reaches no control: " + quoted(*drawn) + " is drawn over " + quoted(control);
}

std::string InputRouter::tapAimedAt(const Node& control, Millis time) {
    const std::optional<Point> at = aimPoint(control);
    if (!at) return quoted(control) + " has no part on the stage";
    if (pressFilter_ && pressFilter_(*at)) return "the tap at " + pointText(*at) + " is taken by the advert drawn there";
    std::string error = missedBy(control);
    const int finger = freeTouchId();
    pressThrough(finger, *at, time);
    release(finger, *at, time);
    return error;
}

}  // namespace bodyguide

#include "platform/input_router.h"

#include <cmath>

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

}  // namespace bodyguide

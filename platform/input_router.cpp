#include "platform/input_router.h"

#include <cmath>

#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {
void collectHits(Node& node, Point at, EventKind kind, Node*& topmost) {
    if (node.hasHandler(kind) && node.bounds().contains(at)) topmost = &node;
    if (auto* view = dynamic_cast<PagedView*>(&node))
        view->forEachChild([&](Node& child) { collectHits(child, at, kind, topmost); });
}
}  // namespace

Node* InputRouter::hitTest(Point at, EventKind kind) const {
    Node* topmost = nullptr;
    if (stage_.root()) collectHits(*stage_.root(), at, kind, topmost);
    return topmost;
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
    Touch& touch = it->second;
    if (!touch.slipped && std::hypot(at.x - touch.start.x, at.y - touch.start.y) > tapSlop) {
        touch.slipped = true;
        if (auto target = touch.tapTarget.lock()) setPressed(target.get(), false);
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

    const bool inTime = time - touch.startTime <= tapTime;
    if (!pressedTarget || pressedTarget->discarded() || touch.slipped || !inTime) return;
    if (hitTest(at, EventKind::Tap) != pressedTarget.get()) return;
    stage_.deliver(*pressedTarget, Event{EventKind::Tap, pressedTarget.get(), at, touchId});
}

}  // namespace bodyguide

#include "views/node.h"

#include <algorithm>

#include "views/paged_view.h"
#include "views/stage.h"

namespace bodyguide {

Node::Node(Stage& stage, std::string name, Point position, double width, double height)
    : stage_(stage), name_(std::move(name)), position_(position), width_(width), height_(height) {}

void Node::setPosition(Point p) {
    // Repainted where it was drawn and where it is drawn now.
    stage_.markChanged(*this);
    position_ = p;
    stage_.markChanged(*this);
}

Point Node::stagePosition() const {
    Point p = position_;
    for (const Node* up = parent_; up; up = up->parent()) {
        p.x += up->position().x;
        p.y += up->position().y;
    }
    return p;
}

Rect Node::bounds() const {
    Point p = stagePosition();
    return {p.x, p.y, width_, height_};
}

void Node::attach(EventKind kind, const std::string& handlerName, Handler handler) {
    bool known = std::any_of(handlers_.begin(), handlers_.end(),
                             [&](const Attached& a) { return a.kind == kind && a.name == handlerName; });
    if (!known) handlers_.push_back({kind, handlerName, std::make_shared<const Handler>(std::move(handler))});
}

bool Node::hasHandler(EventKind kind) const { return handlerCount(kind) > 0; }

std::size_t Node::handlerCount(EventKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(handlers_.begin(), handlers_.end(), [&](const Attached& a) { return a.kind == kind; }));
}

void Node::deliver(const Event& event) {
    // By index and through a shared copy: a handler may attach more handlers (the vector grows)
    // or discard this node (the rest are then skipped).
    for (std::size_t i = 0; i < handlers_.size() && !discarded_; ++i) {
        if (handlers_[i].kind != event.kind) continue;
        std::shared_ptr<const Handler> handler = handlers_[i].handler;
        (*handler)(event);
    }
}

void Node::markDiscarded() { discarded_ = true; }

std::string Node::path() const {
    std::vector<const std::string*> names;
    for (const Node* n = this; n && n->parent(); n = n->parent())
        if (!n->name().empty()) names.push_back(&n->name());
    std::string out;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
    }
    return out;
}

}  // namespace bodyguide

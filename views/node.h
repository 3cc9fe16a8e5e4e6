// Node: one object of the scene tree, and the events and handlers that make it a tap target.
//
// Every object a view shows (text block, picture, button, nested view) is a Node placed on its
// parent view at a position relative to the parent. Any node can take events: a handler is
// attached for one event kind under a handler name, and attaching a name the node already has for
// that kind adds nothing. Handlers go with their node. A discarded node is marked at once and
// destroyed only after the event that discarded it has been handled (see Stage), so a handler may
// discard its own control or view and still run to its end.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "views/node_visitor.h"

namespace bodyguide {

class Stage;
class PagedView;

enum class EventKind { Tap, TouchBegin, TouchEnd };

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

class Node;

struct Event {
    EventKind kind = EventKind::Tap;
    Node* source = nullptr;  // the control the event came from
    Point point{};           // stage coordinates of the touch
    int touchId = 0;
};

using Handler = std::function<void(const Event&)>;

class Node : public std::enable_shared_from_this<Node> {
public:
    Node(Stage& stage, std::string name, Point position, double width, double height);
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Calls the visitor's method for this node's kind.
    virtual void accept(NodeVisitor& visitor) = 0;

    const std::string& name() const { return name_; }
    Stage& stage() const { return stage_; }
    PagedView* parent() const { return parent_; }
    void setParent(PagedView* parent) { parent_ = parent; }

    Point position() const { return position_; }
    void setPosition(Point p);
    double width() const { return width_; }
    double height() const { return height_; }
    // The node's box in stage coordinates (positions add up through the parents).
    virtual Rect bounds() const;
    Point stagePosition() const;

    // Adds `handler` under `handlerName` for `kind` unless the node already has that name for it.
    void attach(EventKind kind, const std::string& handlerName, Handler handler);
    bool hasHandler(EventKind kind) const;
    std::size_t handlerCount(EventKind kind) const;
    // Calls each handler of the event's kind once, in attach order, stopping if the node is
    // discarded on the way. Only Stage calls this (it checks the input mode first).
    void deliver(const Event& event);

    bool discarded() const { return discarded_; }
    // Marks this node and everything under it discarded: no handler of it runs again.
    virtual void markDiscarded();

    // The instance-name path from the root view ("vie3/menuu1"); unnamed ancestors are skipped.
    std::string path() const;

private:
    struct Attached {
        EventKind kind;
        std::string name;
        std::shared_ptr<const Handler> handler;
    };

    Stage& stage_;
    std::string name_;
    PagedView* parent_ = nullptr;
    Point position_;
    double width_, height_;
    std::vector<Attached> handlers_;
    bool discarded_ = false;
};

using NodePtr = std::shared_ptr<Node>;

}  // namespace bodyguide

// InputRouter: turns pointer presses, moves and releases on stage coordinates into the scene's
// own events (tap, touch-begin, touch-end) on the topmost node that takes them.
//
// Hit-testing finds the topmost object drawn under the point (what the user sees there); the event
// goes to it, or to the nearest view holding it, if that has a handler for the kind, and otherwise
// nowhere: what is covered does not take it. Where nothing is drawn, nothing is in the way. A tap is a press and a release on the same control, moving no further than
// `tapSlop` stage units and lasting no longer than `tapTime`. Each touch id is tracked apart, so a
// second finger neither completes nor cancels the first one's tap. Everything goes through
// Stage::deliver, which drops events until the touch-point input mode is selected.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "views/node.h"
#include "views/stage.h"

namespace bodyguide {

class InputRouter {
public:
    using Millis = std::int64_t;
    static constexpr double tapSlop = 12;
    static constexpr Millis tapTime = 1000;

    explicit InputRouter(Stage& stage) : stage_(stage) {}

    // Sees every press first; returning true keeps it from the stage (a dismissable advert).
    void setPressFilter(std::function<bool(Point)> filter) { pressFilter_ = std::move(filter); }

    void press(int touchId, Point at, Millis time);
    void move(int touchId, Point at);
    void release(int touchId, Point at, Millis time);

    // The topmost node under `at` with a handler for `kind`, or null.
    Node* hitTest(Point at, EventKind kind) const;

    // Where a finger aims at a node: the centre of the part of its box on the stage; none when
    // no part of it is on the stage.
    static std::optional<Point> aimPoint(const Node& node);
    // A finger's tap aimed at `control`: touch-begin and touch-end at its aim point with a finger
    // that is not down, through hit-testing, so it reaches whatever a finger would reach there.
    // Returns an empty string when the control took it (its tap or its touch-begin), otherwise
    // what went wrong, naming what took the tap or covers the control.
    std::string tapAimedAt(const Node& control, Millis time);
    // What that tap would report now, without tapping (adverts aside).
    std::string missedBy(const Node& control) const;
    // The lowest touch id, from 0, of no finger that is down now.
    int freeTouchId() const;

private:
    struct Touch {
        std::weak_ptr<Node> tapTarget;
        Point start;
        Millis startTime = 0;
        bool slipped = false;
    };

    void setPressed(Node* node, bool pressed);
    void pressThrough(int touchId, Point at, Millis time);  // a press past the press filter
    void focusFieldAt(Point start, Point at);

    Stage& stage_;
    std::function<bool(Point)> pressFilter_;
    std::map<int, Touch> touches_;
};

}  // namespace bodyguide

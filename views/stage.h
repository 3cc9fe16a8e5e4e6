// Stage: the application-wide context of one scene tree.
//
// It owns the root view (the main view), creates views from specs and wires them with the code
// registered for them (behaviours), gates events on the touch-point input mode, runs display ticks,
// and keeps discarded nodes alive until the outermost operation that discarded them has returned.
// It also counts changes and keeps the regions of the stage they change, so a renderer can tell
// when nothing needs drawing and repaint only what changed.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "views/font_readiness.h"
#include "views/node.h"
#include "views/paged_view.h"
#include "views/scene_spec.h"

namespace bodyguide {

class DragPanel;
class NumberField;
class TextMeasure;


class Stage {
public:
    static constexpr double width = 800, height = 480;

    explicit Stage(FontService& fonts);
    ~Stage();

    FontService& fonts() { return fonts_; }

    void setBehaviour(const std::string& key, Behaviour behaviour);
    // Runs the code registered for a freshly instantiated view (its behaviour key, else its
    // name; the nearest enclosing view's table first, then the stage's), then its creation steps:
    // fonts, page-1 objects, page-1 entry action.
    void wireAndStart(PagedView& view);

    // A behaviour that content names and no code registered is a content error (ContentError),
    // found before anything starts; views that name none may have no code.
    void checkBehaviours(const ViewSpec& spec) const;

    // Creates the root view (after checking its behaviours); the previous root, if any, is discarded.
    PagedView& start(const ViewSpecPtr& rootSpec);
    PagedView* root() const { return root_.get(); }
    Node* find(const std::string& name) const;

    void selectTouchPointMode() { touchPointMode_ = true; }
    bool touchPointMode() const { return touchPointMode_; }

    // Delivers an event to a node; nothing reaches controls before the touch-point mode is selected.
    void deliver(Node& target, Event event);
    // One display tick: every view that is moving and existed when the tick began moves on once.
    void tick();
    std::uint64_t ticks() const { return ticks_; }

    // Keeps a discarded node alive until the outermost operation returns.
    void bury(NodePtr node);

    // While a Batch lives, discarded nodes are kept; the outermost one frees them as it closes.
    class Batch {
    public:
        explicit Batch(Stage& stage);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Stage& stage_;
    };

    // Line measurement for the scrolling text views (the text engine's); may be absent in tests.
    void setTextMeasure(TextMeasure* measure) { measure_ = measure; }
    TextMeasure* textMeasure() const { return measure_; }

    // Panels being dragged follow their touch point until it lifts.
    void trackDrag(DragPanel& panel, int touchId);
    void touchMoved(int touchId, Point at);
    void touchLifted(int touchId);

    // The number field that typing goes to, if it is still shown.
    void focus(NumberField* field);
    NumberField* focused() const;

    // A change of the whole stage; of one region (stage coordinates); of what a node draws, where
    // it draws it now (marked before a node goes and after it comes, so both places repaint).
    void markChanged() {
        ++changes_;
        damage_.whole = true;
    }
    void markChanged(const Rect& region);
    void markChanged(Node& node);
    std::uint64_t changes() const { return changes_; }

    // The regions changed since the last call, for the renderer that keeps the frame on screen.
    struct Damage {
        bool whole = false;
        std::vector<Rect> regions;
    };
    Damage takeDamage() { return std::exchange(damage_, Damage{}); }

private:
    FontService& fonts_;
    BehaviourTable behaviours_;
    std::shared_ptr<PagedView> root_;
    std::vector<NodePtr> graveyard_;
    int batchDepth_ = 0;
    bool touchPointMode_ = false;
    TextMeasure* measure_ = nullptr;
    std::map<int, std::weak_ptr<Node>> drags_;
    std::weak_ptr<Node> focused_;
    std::uint64_t ticks_ = 0;
    std::uint64_t changes_ = 0;
    Damage damage_;
};

// The part of the stage a node draws in: its box, clipped to what a dragged table shows; for a
// view, the union of what its children draw (a view draws nothing itself). Empty when nothing.
Rect drawnArea(Node& node);

}  // namespace bodyguide

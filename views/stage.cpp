#include "views/stage.h"

#include <algorithm>

#include "views/content_error.h"
#include "views/fields.h"
#include "views/module_container.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

Stage::Stage(FontService& fonts) : fonts_(fonts) {}

Stage::~Stage() {
    if (root_) root_->markDiscarded();
    root_.reset();
    graveyard_.clear();
}

void Stage::setBehaviour(const std::string& key, Behaviour behaviour) { behaviours_[key] = std::move(behaviour); }

void Stage::wireAndStart(PagedView& view) {
    const ViewSpec& spec = view.spec();
    const std::string& key = spec.behaviour.empty() ? spec.name : spec.behaviour;
    const BehaviourTable* found = nullptr;
    for (const PagedView* scope = &view; scope && !found; scope = scope->parent())
        if (scope->behaviours() && scope->behaviours()->count(key)) found = scope->behaviours();
    if (!found && behaviours_.count(key)) found = &behaviours_;
    if (found) {
        Behaviour behaviour = found->at(key);
        behaviour(view);
    }
    view.start();
}

void Stage::checkBehaviours(const ViewSpec& spec) const {
    if (!spec.behaviourAt.empty() && !behaviours_.count(spec.behaviour))
        throw ContentError(spec.behaviourAt + ": no code is registered for behaviour \"" + spec.behaviour + "\"");
    for (const auto& object : spec.objects)
        if (auto* nested = dynamic_cast<const ViewSpec*>(object.get())) checkBehaviours(*nested);
}

PagedView& Stage::start(const ViewSpecPtr& rootSpec) {
    checkBehaviours(*rootSpec);
    Batch batch(*this);
    if (root_) {
        root_->markDiscarded();
        bury(root_);
    }
    markChanged();
    root_ = std::static_pointer_cast<PagedView>(rootSpec->instantiate(*this));
    wireAndStart(*root_);
    return *root_;
}

Node* Stage::find(const std::string& name) const { return root_ ? root_->find(name) : nullptr; }

void Stage::deliver(Node& target, Event event) {
    if (!touchPointMode_ || target.discarded()) return;
    Batch batch(*this);
    event.source = &target;
    target.deliver(event);
}

namespace {
// Every view that is moving now, outermost first.
class MovingViews final : public NodeVisitor {
public:
    std::vector<std::shared_ptr<PagedView>> found;

    void visit(PagedView& view) override {
        if (view.moving()) found.push_back(std::static_pointer_cast<PagedView>(view.shared_from_this()));
        view.forEachChild([&](Node& child) { child.accept(*this); });
    }
    void visit(ModuleContainer& container) override { visit(static_cast<PagedView&>(container)); }
    void visit(TextNode&) override {}
    void visit(PictureNode&) override {}
    void visit(PanelNode&) override {}
    void visit(PictureButton&) override {}
    void visit(LabelButton&) override {}
    void visit(NumberField&) override {}
    void visit(ScrollTextView&) override {}
    void visit(DragPanel&) override {}
};
}  // namespace

void Stage::tick() {
    Batch batch(*this);
    ++ticks_;
    if (!root_) return;
    MovingViews moving;
    root_->accept(moving);
    for (const auto& view : moving.found)
        if (!view->discarded()) view->moveOn();
}

namespace {
Rect unite(const Rect& a, const Rect& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.width, b.x + b.width) - left, std::max(a.y + a.height, b.y + b.height) - top};
}

Rect intersect(const Rect& a, const Rect& b) {
    const double left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

class DrawnArea final : public NodeVisitor {
public:
    Rect area;

    void visit(PagedView& view) override {
        view.forEachChild([&](Node& child) { child.accept(*this); });
    }
    void visit(ModuleContainer& container) override { visit(static_cast<PagedView&>(container)); }
    void visit(TextNode& n) override { add(n); }
    void visit(PictureNode& n) override { add(n); }
    void visit(PanelNode& n) override { add(n); }
    void visit(PictureButton& n) override { add(n); }
    void visit(LabelButton& n) override { add(n); }
    void visit(NumberField& n) override { add(n); }
    void visit(ScrollTextView& n) override { add(n); }
    void visit(DragPanel& panel) override {
        area = unite(area, panel.spec().table ? intersect(panel.bounds(), panel.visibleArea()) : panel.bounds());
    }

private:
    void add(const Node& node) { area = unite(area, node.bounds()); }
};

// Past this many regions between two frames, the whole stage is repainted.
constexpr std::size_t damageRegionLimit = 64;
}  // namespace

Rect drawnArea(Node& node) {
    DrawnArea found;
    node.accept(found);
    return found.area;
}

void Stage::markChanged(const Rect& region) {
    ++changes_;
    if (damage_.whole || region.width <= 0 || region.height <= 0) return;
    if (damage_.regions.size() >= damageRegionLimit) {
        damage_.whole = true;
        damage_.regions.clear();
        return;
    }
    damage_.regions.push_back(region);
}

void Stage::markChanged(Node& node) { markChanged(drawnArea(node)); }

void Stage::trackDrag(DragPanel& panel, int touchId) { drags_[touchId] = panel.shared_from_this(); }

void Stage::touchMoved(int touchId, Point at) {
    auto it = drags_.find(touchId);
    if (it == drags_.end()) return;
    auto panel = std::static_pointer_cast<DragPanel>(it->second.lock());
    if (panel && !panel->discarded()) panel->follow(touchId, at);
}

void Stage::touchLifted(int touchId) {
    // A lifted finger drags nothing more, wherever it lifted.
    auto it = drags_.find(touchId);
    if (it == drags_.end()) return;
    if (auto panel = std::static_pointer_cast<DragPanel>(it->second.lock())) panel->stopDrag(touchId);
    drags_.erase(it);
}

void Stage::focus(NumberField* field) {
    // The focused field is drawn with another frame: the field that loses it and the one that
    // gains it repaint.
    if (NumberField* before = focused()) markChanged(*before);
    if (field)
        focused_ = field->shared_from_this();
    else
        focused_.reset();
    if (field)
        markChanged(*field);
    else
        markChanged(Rect{});
}

NumberField* Stage::focused() const {
    auto field = std::static_pointer_cast<NumberField>(focused_.lock());
    return field && !field->discarded() ? field.get() : nullptr;
}

void Stage::bury(NodePtr node) { graveyard_.push_back(std::move(node)); }

Stage::Batch::Batch(Stage& stage) : stage_(stage) { ++stage_.batchDepth_; }

Stage::Batch::~Batch() {
    if (--stage_.batchDepth_ > 0) return;
    // Moved out first: a node's destructor may itself discard nodes.
    std::vector<NodePtr> dead = std::move(stage_.graveyard_);
    stage_.graveyard_.clear();
}

}  // namespace bodyguide

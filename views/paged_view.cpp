#include "views/paged_view.h"

#include <algorithm>

#include "views/stage.h"
#include "views/view_kinds.h"

namespace bodyguide {

PagedView::PagedView(Stage& stage, ViewSpecPtr spec)
    : Node(stage, spec->name, spec->position, spec->width, spec->height),
      spec_(std::move(spec)),
      placed_(spec_->objects.size()) {}

void PagedView::start() {
    Stage::Batch batch(stage());
    const unsigned serial = changeSerial_;
    fonts_.begin(stage().fonts(), spec_->fonts);
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        if (!spec_->objects[i]->pages.contains(1)) continue;
        create(i);
        if (serial != changeSerial_ || discarded()) return;
    }
    fonts_.afterConstruction();
    stage().markChanged(*this);
    runEntryAction(1);
}

void PagedView::goToPage(int page) {
    hold();
    if (page >= 1 && page <= pageCount()) changePage(page);
}

void PagedView::nextPage() {
    hold();
    if (current_ < pageCount()) changePage(current_ + 1);
}

void PagedView::previousPage() {
    hold();
    if (current_ > 1) changePage(current_ - 1);
}

void PagedView::moveOn() {
    if (!moving_ || discarded()) return;
    if (current_ >= pageCount()) {
        moving_ = false;
        return;
    }
    changePage(current_ + 1);
}

void PagedView::setEntryAction(int page, EntryAction action) { entryActions_[page] = std::move(action); }

bool PagedView::changePage(int page) {
    if (page == current_) return true;
    Stage::Batch batch(stage());
    const unsigned serial = ++changeSerial_;
    for (std::size_t i = 0; i < placed_.size(); ++i)
        if (placed_[i] && !spec_->objects[i]->pages.contains(page)) discard(i);
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        if (placed_[i] || !spec_->objects[i]->pages.contains(page)) continue;
        create(i);
        if (serial != changeSerial_ || discarded()) return false;
    }
    current_ = page;
    stage().markChanged(Rect{});  // the objects that went and came marked their own regions
    runEntryAction(page);
    return true;
}

void PagedView::runEntryAction(int page) {
    auto it = entryActions_.find(page);
    if (it == entryActions_.end()) return;
    EntryAction action = it->second;  // the action may replace the map entry while it runs
    action(*this);
}

void PagedView::discard(std::size_t placement) {
    NodePtr node = std::move(placed_[placement]);
    stage().markChanged(*node);
    node->markDiscarded();
    stage().bury(std::move(node));
}

NodePtr PagedView::create(std::size_t placement) {
    const auto& spec = spec_->objects[placement];
    NodePtr node = spec->instantiate(stage());
    node->setParent(this);
    placed_[placement] = node;  // findable by name before its own page-1 action runs
    if (auto view = std::dynamic_pointer_cast<PagedView>(node))
        stage().wireAndStart(*view);  // a view marks its region once started
    else
        stage().markChanged(*node);
    return node;
}

void PagedView::addChild(NodePtr child) {
    child->setParent(this);
    stage().markChanged(*child);
    added_.push_back(std::move(child));
}

NodePtr PagedView::takeChild(Node* child) {
    auto it = std::find_if(added_.begin(), added_.end(), [&](const NodePtr& n) { return n.get() == child; });
    if (it == added_.end()) return nullptr;
    NodePtr node = std::move(*it);
    stage().markChanged(*node);
    added_.erase(it);
    node->markDiscarded();
    return node;
}

void PagedView::retireChild(Node* child) {
    if (NodePtr node = takeChild(child)) {
        ++retiredCount_;
        stage().bury(std::move(node));
    }
}

void PagedView::removeChild(Node* child) {
    if (NodePtr node = takeChild(child)) stage().bury(std::move(node));
}

void PagedView::forEachChild(const std::function<void(Node&)>& visit) const {
    for (const NodePtr& n : placed_)
        if (n) visit(*n);
    for (const NodePtr& n : added_) visit(*n);
}

Node* PagedView::find(std::string_view name) const {
    std::vector<const PagedView*> level{this};
    while (!level.empty()) {
        std::vector<const PagedView*> deeper;
        for (const PagedView* view : level) {
            Node* hit = nullptr;
            view->forEachChild([&](Node& child) {
                if (!hit && child.name() == name) hit = &child;
                if (auto* nested = dynamic_cast<const PagedView*>(&child)) deeper.push_back(nested);
            });
            if (hit) return hit;
        }
        level = std::move(deeper);
    }
    return nullptr;
}

TextNode* PagedView::findBlock(std::string_view name) const {
    TextNode* hit = nullptr;
    forEachChild([&](Node& child) {
        auto* text = dynamic_cast<TextNode*>(&child);
        if (!hit && text && child.name() == name) hit = text;
    });
    return hit;
}

Rect PagedView::bounds() const {
    if (width() > 0 && height() > 0) return Node::bounds();
    bool any = false;
    double left = 0, top = 0, right = 0, bottom = 0;
    forEachChild([&](Node& child) {
        Rect r = child.bounds();
        if (r.width <= 0 || r.height <= 0) return;
        if (!any) {
            left = r.x, top = r.y, right = r.x + r.width, bottom = r.y + r.height;
            any = true;
            return;
        }
        left = std::min(left, r.x), top = std::min(top, r.y);
        right = std::max(right, r.x + r.width), bottom = std::max(bottom, r.y + r.height);
    });
    if (!any) {
        Point p = stagePosition();
        return {p.x, p.y, 0, 0};
    }
    return {left, top, right - left, bottom - top};
}

void PagedView::markDiscarded() {
    Node::markDiscarded();
    forEachChild([](Node& child) { child.markDiscarded(); });
}

}  // namespace bodyguide

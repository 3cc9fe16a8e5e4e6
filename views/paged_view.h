// PagedView: a view whose pages are numbered from 1, the unit every screen and content view is.
//
// A view holds its current page, whether it is moving on by itself, an optional entry action per
// page, and the objects placed on page ranges. Page changes follow one fixed order: objects whose
// range excludes the new page are discarded, objects whose range newly includes it are created
// (nested views start on page 1 and run their page-1 action), the page number changes, then the
// new page's entry action runs. An entry action may change page or screen itself; the inner change
// runs to its end and the outer one stops where it was, so the last change reached wins.
// Go to page, next and previous also hold the view; a moving view advances once per display tick.
#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "views/font_readiness.h"
#include "views/node.h"
#include "views/scene_spec.h"

namespace bodyguide {

class TextNode;
class PagedView;

using EntryAction = std::function<void(PagedView&)>;
// Wires a freshly created view: sets its entry actions (and so, through them, its handlers).
using Behaviour = std::function<void(PagedView&)>;
using BehaviourTable = std::map<std::string, Behaviour>;

class PagedView : public Node {
public:
    PagedView(Stage& stage, ViewSpecPtr spec);
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }

    int pageCount() const { return spec_->pageCount; }
    int currentPage() const { return current_; }
    bool moving() const { return moving_; }
    const ViewSpec& spec() const { return *spec_; }

    void goToPage(int page);
    void nextPage();
    void previousPage();
    void hold() { moving_ = false; }
    // One display tick: a moving view moves to its next page (and stops on its last).
    void moveOn();

    void setEntryAction(int page, EntryAction action);

    // The first live object of that instance name at any depth, shallower objects first;
    // only what exists now is found.
    Node* find(std::string_view name) const;
    template <class T>
    T* findAs(std::string_view name) const { return dynamic_cast<T*>(find(name)); }
    // A named text block among the blocks of the page shown.
    TextNode* findBlock(std::string_view name) const;

    // Objects added by code rather than placement stay until removed (the module containers).
    void addChild(NodePtr child);
    void removeChild(Node* child);
    // Removes an added child and hands it over, discarded but not yet destroyed.
    NodePtr takeChild(Node* child);
    // Sets an emptied added child aside for good: it keeps its place below the live ones as a
    // count, and nothing else of it is kept (it is discarded, and destroyed once the stage's batch
    // ends), so however many emptied module containers pile up they cost neither memory nor time.
    void retireChild(Node* child);
    std::size_t retiredChildCount() const { return retiredCount_; }

    // Behaviours that wire the views created inside this one, found before the stage's own
    // (a loaded module brings its code this way, and takes it away with its view).
    void setBehaviours(std::shared_ptr<const BehaviourTable> behaviours) { behaviours_ = std::move(behaviours); }
    const BehaviourTable* behaviours() const { return behaviours_.get(); }

    // Live objects in drawing order: placed objects in placement order, then added ones.
    void forEachChild(const std::function<void(Node&)>& visit) const;

    bool fontsReady() const { return fonts_.ready(); }
    Rect bounds() const override;
    void markDiscarded() override;

    // Runs the creation steps: fonts, page-1 objects, then the page-1 entry action. Stage calls
    // this once, right after the behaviour of the view has been installed.
    void start();

private:
    bool changePage(int page);  // false if an inner change or a discard overtook this one
    void discard(std::size_t placement);
    NodePtr create(std::size_t placement);
    void runEntryAction(int page);

    ViewSpecPtr spec_;
    int current_ = 1;
    bool moving_ = true;
    unsigned changeSerial_ = 0;
    std::map<int, EntryAction> entryActions_;
    std::vector<NodePtr> placed_;  // one slot per placed object; null while absent
    std::vector<NodePtr> added_;
    std::size_t retiredCount_ = 0;
    FontReadiness fonts_;
    std::shared_ptr<const BehaviourTable> behaviours_;
};

}  // namespace bodyguide

// ModuleContainer: a view added on top of the main view that holds a separately packaged
// module's own view while it is loaded.
//
// A container is empty, loading or shown. The module's code comes with its view: the container
// keeps the two together and, on unload, discards the view first and lets the code go only once
// the view has been destroyed. An empty container draws nothing and takes no taps, so what lies
// beneath works as if it were not there. A load that failed leaves it empty, in place, with the
// reason, until it is unloaded.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "views/paged_view.h"
#include "views/stage.h"

namespace bodyguide {

enum class ModuleState { Empty, Loading, Shown };

class ModuleContainer : public PagedView {
public:
    ModuleContainer(Stage& stage, std::string name);
    ~ModuleContainer() override;
    void accept(NodeVisitor& visitor) override { visitor.visit(*this); }

    ModuleState state() const { return state_; }
    // Each load gets a new number; a late result of an earlier one is recognised and dropped.
    unsigned beginLoad();
    unsigned loadNumber() const { return loadNumber_; }
    // Shows a loaded module's view, started on its page 1. `code` keeps the module's code loaded
    // for as long as the view lives.
    void show(std::shared_ptr<PagedView> view, std::shared_ptr<void> code);
    // Discards the module's view (its code goes after it) and retires the container in its
    // parent; an empty container stays empty.
    void unload();
    // The load under way failed: the container stays empty where it is, with the reason.
    void fail(std::string reason);
    PagedView* moduleView() const { return view_.get(); }
    // Why the last load failed; empty unless it did.
    const std::string& failure() const { return failure_; }

private:
    void discardView();

    ModuleState state_ = ModuleState::Empty;
    unsigned loadNumber_ = 0;
    std::shared_ptr<PagedView> view_;
    std::shared_ptr<void> code_;
    std::string failure_;
};

}  // namespace bodyguide

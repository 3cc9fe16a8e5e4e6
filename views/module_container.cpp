#include "views/module_container.h"

namespace bodyguide {

namespace {
ViewSpecPtr containerSpec(std::string name) {
    auto spec = std::make_shared<ViewSpec>();
    spec->name = std::move(name);
    spec->pageCount = 1;
    return spec;
}

// Buried in place of a module's view: destroys the view, then releases the code.
class ModuleRemains : public Node {
public:
    ModuleRemains(Stage& stage, std::shared_ptr<PagedView> view, std::shared_ptr<void> code)
        : Node(stage, "", {}, 0, 0), view_(std::move(view)), code_(std::move(code)) {}
    ~ModuleRemains() override {
        view_.reset();
        code_.reset();
    }
    // Only ever in the graveyard, never in the tree: nothing visits it.
    void accept(NodeVisitor&) override {}

private:
    std::shared_ptr<PagedView> view_;
    std::shared_ptr<void> code_;
};
}  // namespace

ModuleContainer::ModuleContainer(Stage& stage, std::string name) : PagedView(stage, containerSpec(std::move(name))) {}

ModuleContainer::~ModuleContainer() {
    // The module's view, held here and among the added children, goes before its code.
    if (view_) takeChild(view_.get());
    view_.reset();
    code_.reset();
}

unsigned ModuleContainer::beginLoad() {
    discardView();
    failure_.clear();
    state_ = ModuleState::Loading;
    return ++loadNumber_;
}

void ModuleContainer::fail(std::string reason) {
    discardView();
    failure_ = std::move(reason);
}

void ModuleContainer::show(std::shared_ptr<PagedView> view, std::shared_ptr<void> code) {
    Stage::Batch batch(stage());
    view_ = std::move(view);
    code_ = std::move(code);
    state_ = ModuleState::Shown;
    addChild(view_);
    stage().wireAndStart(*view_);
}

void ModuleContainer::unload() {
    discardView();
    // An emptied container is never filled again (each visit makes a new one): it steps aside.
    if (parent()) parent()->retireChild(this);
}

void ModuleContainer::discardView() {
    Stage::Batch batch(stage());
    ++loadNumber_;  // a load still under way no longer counts
    state_ = ModuleState::Empty;
    if (!view_) return;
    std::shared_ptr<PagedView> view = std::move(view_);
    takeChild(view.get());
    stage().bury(std::make_shared<ModuleRemains>(stage(), std::move(view), std::move(code_)));
}

}  // namespace bodyguide

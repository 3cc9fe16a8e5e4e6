#include "platform/state_report.h"

#include "views/fields.h"
#include "views/module_container.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {

const char* stateName(ModuleState state) {
    switch (state) {
        case ModuleState::Shown: return "shown";
        case ModuleState::Loading: return "loading";
        case ModuleState::Empty: break;
    }
    return "empty";
}

// Fills "views", "texts", "fields", "scroll", "drag" and "modules" from the named nodes, and
// "pictures" from the shown ones.
class Describer final : public NodeVisitor {
public:
    explicit Describer(nlohmann::ordered_json& state) : state_(state) {}

    void visit(PagedView& view) override {
        if (!view.name().empty() && view.parent())
            state_["views"][view.path()] = {{"page", view.currentPage()}, {"moving", view.moving()}};
        view.forEachChild([&](Node& child) { child.accept(*this); });
    }
    void visit(ModuleContainer& container) override {
        nlohmann::ordered_json entry{{"state", stateName(container.state())}};
        if (container.moduleView()) entry["screen"] = container.moduleView()->currentPage();
        if (!container.failure().empty()) entry["error"] = container.failure();
        state_["modules"].push_back(entry);
        container.forEachChild([&](Node& child) { child.accept(*this); });
    }
    void visit(TextNode& text) override {
        if (!text.name().empty()) state_["texts"][text.path()] = text.block().plainText();
    }
    // Every content picture shown now (icons aside): its view, caption and how it is drawn.
    void visit(PictureNode& picture) override {
        const PictureFace& face = picture.face();
        if (face.file.empty()) return;
        state_["pictures"].push_back({{"view", picture.parent() ? picture.parent()->path() : ""},
                                      {"caption", face.caption},
                                      {"drawn", face.figure ? "figure" : "placeholder"}});
    }
    void visit(PanelNode&) override {}
    void visit(PictureButton&) override {}
    void visit(LabelButton&) override {}
    void visit(NumberField& field) override {
        if (!field.name().empty()) state_["fields"][field.path()] = field.text();
    }
    void visit(ScrollTextView& scroll) override {
        if (!scroll.name().empty()) state_["scroll"][scroll.path()] = scroll.firstVisibleLine();
    }
    void visit(DragPanel& drag) override {
        if (!drag.name().empty()) state_["drag"][drag.path()] = {{"x", drag.position().x}, {"y", drag.position().y}};
    }

private:
    nlohmann::ordered_json& state_;
};

nlohmann::json listOr(const std::function<nlohmann::json()>& source) {
    return source ? source() : nlohmann::json::array();
}
}  // namespace

nlohmann::ordered_json describeState(const Stage& stage, const StateExtras& extras) {
    nlohmann::ordered_json state;
    state["screen"] = stage.root() ? stage.root()->currentPage() : 0;
    state["tick"] = stage.ticks();
    for (const char* key : {"views", "texts", "fields", "scroll", "drag"}) state[key] = nlohmann::ordered_json::object();
    state["opened"] = listOr(extras.opened);
    state["ads"] = listOr(extras.ads);
    state["modules"] = nlohmann::ordered_json::array();
    state["pictures"] = nlohmann::ordered_json::array();
    if (stage.root()) {
        // Retired module containers first, as one count: they are the older ones, emptied for good.
        if (std::size_t retired = stage.root()->retiredChildCount())
            state["modules"].push_back({{"state", "empty"}, {"count", retired}});
        Describer describer(state);
        stage.root()->accept(describer);
    }

    return state;
}

std::string stateLine(const Stage& stage, const StateExtras& extras) {
    return describeState(stage, extras).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace bodyguide

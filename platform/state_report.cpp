#include "platform/state_report.h"

#include "views/fields.h"
#include "views/module_container.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {
void describeTree(const PagedView& view, nlohmann::ordered_json& state) {
    view.forEachChild([&](Node& child) {
        if (auto* nested = dynamic_cast<PagedView*>(&child)) {
            if (!nested->name().empty())
                state["views"][nested->path()] = {{"page", nested->currentPage()}, {"moving", nested->moving()}};
            describeTree(*nested, state);
        } else if (child.name().empty()) {
            return;
        } else if (auto* text = dynamic_cast<TextNode*>(&child)) {
            state["texts"][text->path()] = text->block().plainText();
        } else if (auto* field = dynamic_cast<NumberField*>(&child)) {
            state["fields"][field->path()] = field->text();
        } else if (auto* scroll = dynamic_cast<ScrollTextView*>(&child)) {
            state["scroll"][scroll->path()] = scroll->firstVisibleLine();
        } else if (auto* drag = dynamic_cast<DragPanel*>(&child)) {
            state["drag"][drag->path()] = {{"x", drag->position().x}, {"y", drag->position().y}};
        }
    });
}

nlohmann::ordered_json describeModules(const PagedView& root) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    root.forEachChild([&](Node& child) {
        auto* container = dynamic_cast<ModuleContainer*>(&child);
        if (!container) return;
        const char* state = container->state() == ModuleState::Shown     ? "shown"
                            : container->state() == ModuleState::Loading ? "loading"
                                                                         : "empty";
        nlohmann::ordered_json entry{{"state", state}};
        if (container->moduleView()) entry["screen"] = container->moduleView()->currentPage();
        out.push_back(entry);
    });
    return out;
}

nlohmann::json listOr(const std::function<nlohmann::json()>& source) {
    return source ? source() : nlohmann::json::array();
}
}  // namespace

nlohmann::ordered_json describeState(const Stage& stage, const StateExtras& extras) {
    nlohmann::ordered_json state;
    state["screen"] = stage.root() ? stage.root()->currentPage() : 0;
    state["tick"] = stage.ticks();
    for (const char* key : {"views", "texts", "fields", "scroll", "drag"}) state[key] = nlohmann::ordered_json::object();
    if (stage.root()) describeTree(*stage.root(), state);
    state["opened"] = listOr(extras.opened);
    state["ads"] = listOr(extras.ads);
    state["modules"] = stage.root() ? describeModules(*stage.root()) : nlohmann::ordered_json::array();
    return state;
}

std::string stateLine(const Stage& stage, const StateExtras& extras) {
    return describeState(stage, extras).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace bodyguide

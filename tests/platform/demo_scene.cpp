#include "tests/platform/demo_scene.h"

#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

void installDemoBehaviours(Stage& stage) {
    stage.setBehaviour("demo", [](PagedView& root) {
        for (int screen = 1; screen <= root.pageCount(); ++screen) {
            root.setEntryAction(screen, [](PagedView& view) {
                view.hold();
                view.stage().selectTouchPointMode();
                PagedView* self = &view;
                view.find("demoNext")->attach(EventKind::Tap, "demoNextt", [self](const Event&) { self->nextPage(); });
                view.find("demoPrev")->attach(EventKind::Tap, "demoPrevv", [self](const Event&) { self->previousPage(); });
                if (Node* toggle = view.find("demoToggle"))
                    toggle->attach(EventKind::Tap, "demoTogglee", [self](const Event&) {
                        if (auto* panel = self->findAs<ToggleView>("demoPanel")) panel->flip();
                    });
                if (Node* counter = view.find("demoCount"))
                    counter->attach(EventKind::Tap, "demoCountt", [self](const Event&) {
                        TextNode* result = self->findBlock("demoResult");
                        if (!result) return;
                        std::string text = result->block().plainText();
                        result->replaceText(std::to_string(text.empty() ? 1 : std::stoi(text) + 1));
                    });
            });
        }
    });
    stage.setBehaviour("demoPanel", [](PagedView& panel) {
        panel.setEntryAction(1, [](PagedView& view) { view.hold(); });
    });
}

}  // namespace bodyguide

#include "shell/section_stand_ins.h"

#include <string>

#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {

// A detail page's back control returns its overlay, found through the main view, to page 1.
void backToRest(PagedView& page, const std::string& control, const std::string& overlay) {
    onTap(page, control, "backk" + control.substr(4), [&page, overlay] {
        if (auto* view = page.stage().root()->findAs<DetailOverlay>(overlay)) view->returnToRest();
    });
}

}  // namespace

void installSectionStandIns(Stage& stage) {
    // The articles overlay opens by itself one tick after its screen is entered.
    stage.setBehaviour("vie3", [](PagedView& overlay) {
        overlay.setEntryAction(2, [](PagedView& v) {
            v.hold();
            onTap(v, "asda", "asdaa1", [&v] {
                if (auto* links = v.findAs<ToggleView>("lol1")) links->flip();
            });
        });
    });
    stage.setBehaviour("vie4", [](PagedView& overlay) {
        overlay.setEntryAction(2, [](PagedView& v) {
            v.hold();
            onTap(v, "back40", "backk40", [&v] { v.stage().root()->goToPage(2); });
        });
    });
    stage.setBehaviour("ler1", [](PagedView& overlay) {
        overlay.setEntryAction(1, [](PagedView& v) { v.hold(); });
        overlay.setEntryAction(2, [](PagedView& v) { backToRest(v, "back23", "ler1"); });
    });
    stage.setBehaviour("gady1", [](PagedView& overlay) {
        overlay.setEntryAction(1, [](PagedView& v) { v.hold(); });
        for (int page = 2; page <= 4; ++page)
            overlay.setEntryAction(page, [page](PagedView& v) {
                if (page == 2) v.stage().selectTouchPointMode();
                backToRest(v, "back4" + std::to_string(page), "gady1");
            });
    });
    stage.setBehaviour("gadwel1", [](PagedView& tables) {
        tables.setEntryAction(1, [](PagedView& v) {
            v.hold();
            v.stage().selectTouchPointMode();
        });
    });
}

}  // namespace bodyguide

#include "shell/section_stand_ins.h"

#include <array>
#include <string>

#include "shell/main_view.h"

#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {

// A detail page's back control returns its overlay, found through the main view, to page 1.
void backToRest(PagedView& page, const std::string& control, const std::string& handler, const std::string& overlay) {
    onTap(page, control, handler, [&page, overlay] {
        if (auto* view = page.stage().root()->findAs<DetailOverlay>(overlay)) view->returnToRest();
    });
}

}  // namespace

void installSectionStandIns(Stage& stage) {
    stage.setBehaviour("ler1", [](PagedView& overlay) {
        overlay.setEntryAction(1, [](PagedView& v) { v.hold(); });
        overlay.setEntryAction(2, [](PagedView& v) { backToRest(v, "back23", "backk23", "ler1"); });
    });
}

}  // namespace bodyguide

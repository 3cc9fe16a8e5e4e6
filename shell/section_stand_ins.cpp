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
    stage.setBehaviour("gady1", [](PagedView& overlay) {
        overlay.setEntryAction(1, [](PagedView& v) { v.hold(); });
        // Detail page K + 1 shows programme K and its back control.
        constexpr std::array<std::array<const char*, 2>, 3> backs{{{"back42", "backk42"}, {"back43", "backk43"}, {"back44", "backk44"}}};
        for (int page = 2; page <= 4; ++page)
            overlay.setEntryAction(page, [page, backs](PagedView& v) {
                if (page == 2) v.stage().selectTouchPointMode();
                const auto& back = backs[static_cast<std::size_t>(page - 2)];
                backToRest(v, back[0], back[1], "gady1");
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

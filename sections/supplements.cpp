#include "sections/supplements.h"

#include "sections/overlay_menu.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {

constexpr const char* overlayName = "ler1";
constexpr const char* productViewName = "lero1";

DetailOverlay* productOverlay(const Stage& stage) { return stage.root()->findAs<DetailOverlay>(overlayName); }

// Opens the overlay first, then chooses the product: the product view exists only on the open page.
void openProduct(PagedView& selector, int product) {
    DetailOverlay* overlay = productOverlay(selector.stage());
    if (!overlay) return;
    overlay->showDetail(2);
    if (auto* products = overlay->findAs<PagedView>(productViewName)) products->goToPage(product);
}

}  // namespace

void installSupplements(Stage& stage) {
    installItemSelector(stage, {"ehmaa4", "bro", "broo", openProduct});
    stage.setBehaviour(overlayName, [](PagedView& overlay) {
        overlay.setEntryAction(1, [](PagedView& v) { v.hold(); });
        overlay.setEntryAction(2, [](PagedView& v) {
            // Closing discards `back23` with the open page: it is the handler's one step.
            onTap(v, "back23", "backk23", [&v] {
                if (DetailOverlay* self = productOverlay(v.stage())) self->returnToRest();
            });
        });
    });
}

}  // namespace bodyguide

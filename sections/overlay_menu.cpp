#include "sections/overlay_menu.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "views/view_kinds.h"

namespace bodyguide {

namespace {

// The item numbers of the entries `view` shows now, ascending.
std::vector<int> shownItems(const PagedView& view, const std::string& stem) {
    std::vector<int> items;
    view.forEachChild([&](Node& child) {
        const std::string& name = child.name();
        if (name.size() <= stem.size() || name.compare(0, stem.size(), stem) != 0) return;
        int item = 0;
        const char* digits = name.data() + stem.size();
        auto [end, error] = std::from_chars(digits, name.data() + name.size(), item);
        if (error == std::errc() && end == name.data() + name.size() && item > 0) items.push_back(item);
    });
    std::sort(items.begin(), items.end());
    return items;
}

}  // namespace

void installOverlayMenu(Stage& stage, OverlayMenuWiring wiring) {
    stage.setBehaviour(wiring.behaviour, [wiring](PagedView& overlay) {
        overlay.setEntryAction(2, [wiring](PagedView& v) {
            v.hold();
            const std::string selector = wiring.selector;
            onTap(v, wiring.previous.control, wiring.previous.handler, [&v, selector] {
                if (auto* list = v.findAs<PagedView>(selector)) list->previousPage();
            });
            onTap(v, wiring.next.control, wiring.next.handler, [&v, selector] {
                if (auto* list = v.findAs<PagedView>(selector)) list->nextPage();
            });
            auto further = wiring.furtherAction;
            onTap(v, wiring.further.control, wiring.further.handler, [&v, further] { further(v); });
        });
    });
}

void installItemSelector(Stage& stage, ItemSelectorWiring wiring) {
    stage.setBehaviour(wiring.behaviour, [wiring](PagedView& selector) {
        for (int page = 1; page <= selector.pageCount(); ++page)
            selector.setEntryAction(page, [wiring, page](PagedView& v) {
                if (page == 1) v.hold();
                for (int item : shownItems(v, wiring.entryStem)) {
                    auto choose = wiring.choose;
                    onTap(v, wiring.entryStem + std::to_string(item), wiring.handlerStem + std::to_string(item),
                          [&v, choose, item] { choose(v, item); });
                }
            });
    });
}

std::function<void(PagedView&, int)> showItemThenClose(std::string contentView, std::string overlay) {
    return [contentView, overlay](PagedView& selector, int item) {
        PagedView* main = selector.stage().root();
        if (auto* content = main->findAs<PagedView>(contentView)) content->goToPage(item);
        if (auto* menu = main->findAs<PagedView>(overlay)) menu->goToPage(1);
    };
}

}  // namespace bodyguide

namespace bodyguide {

void installSectionMenus(Stage& stage, int mainMenuScreen) {
    installOverlayMenu(stage, {"vie3", "menuu1", {"ehm7", "ehmm7"}, {"ehm8", "ehmm8"}, {"asda", "asdaa1"}, [](PagedView& overlay) {
                                   if (auto* links = overlay.findAs<ToggleView>("lol1")) links->flip();
                               }});
    installItemSelector(stage, {"menuu1", "maalomat", "maalomatt", showItemThenClose("vie1", "vie3")});
    installOverlayMenu(stage, {"vie4", "menuu2", {"ehm9", "ehmm9"}, {"ehm10", "ehmm10"}, {"back40", "backk40"},
                               [mainMenuScreen](PagedView& overlay) { overlay.stage().root()->goToPage(mainMenuScreen); }});
    installItemSelector(stage, {"menuu2", "ghezaa", "ghezaaa", showItemThenClose("vie2", "vie4")});
}

}  // namespace bodyguide

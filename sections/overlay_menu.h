// Overlay menus and item selectors: a two-page menu laid over a section's content view, holding
// a paged list of entries that each stand for one item of that view.
//
// An OverlayMenu is closed on page 1 (no entry action: a new one plays on and opens one tick
// later) and open on page 2, whose entry action holds it and attaches, in order, the selector's
// previous and next arrows and one further control. An ItemSelector is a paged view of label
// entries named by a stem and the item's number (`maalomat4`); each page's entry action attaches
// the entries shown on it in ascending number (page 1's holds the selector first), each under
// its handler name (`maalomatt4`), so which entries stand on which page is the scene file's to
// say. What choosing an entry does is the section's.
#pragma once

#include <functional>
#include <string>

#include "views/stage.h"

namespace bodyguide {

struct NamedControl {
    std::string control;
    std::string handler;
};

struct OverlayMenuWiring {
    std::string behaviour;  // the overlay's behaviour key
    std::string selector;   // instance name of its ItemSelector
    NamedControl previous, next, further;
    std::function<void(PagedView& overlay)> furtherAction;
};

struct ItemSelectorWiring {
    std::string behaviour;    // the selector's behaviour key
    std::string entryStem;    // entry K is entryStem + K
    std::string handlerStem;  // its handler is handlerStem + K
    // Entry K's tap: `selector` is the selector the entry stands on.
    std::function<void(PagedView& selector, int item)> choose;
};

void installOverlayMenu(Stage& stage, OverlayMenuWiring wiring);
void installItemSelector(Stage& stage, ItemSelectorWiring wiring);

// The usual choice of the article and diet menus: the content view goes to page K, then the
// overlay closes (last: closing discards the selector and the entry whose handler is running).
std::function<void(PagedView&, int)> showItemThenClose(std::string contentView, std::string overlay);

}  // namespace bodyguide

namespace bodyguide {

// The articles menu (`vie3`, `menuu1` over the reader `vie1`, `asda` flipping the links panel
// `lol1`) and the diets menu (`vie4`, `menuu2` over `vie2`, `back40` to the main menu screen).
void installSectionMenus(Stage& stage, int mainMenuScreen);

}  // namespace bodyguide

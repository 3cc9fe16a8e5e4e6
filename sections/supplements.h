// The supplements section: the group titles view and the product selector, paged together by
// the screen's arrows, and the product overlay over them.
//
// The selector (`ehmaa4`) is an item selector of four pages, one group of entries `bro1` to
// `bro21` a page; entry K's handler `brooK` opens the overlay `ler1` (found through the main
// view) on its page 2 first and then sets the product view `lero1` (the overlay's part) to
// page K. The overlay rests closed on page 1; entering page 2 attaches `backk23` to `back23`,
// which returns it to page 1. Nothing here pages the titles or the selector: the screen's
// arrows alone do, so the two stay in step.
#pragma once

#include "views/stage.h"

namespace bodyguide {

void installSupplements(Stage& stage);

}  // namespace bodyguide

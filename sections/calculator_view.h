// The six daily-needs calculators of screen 27: the view adwaty1, one calculator a page.
//
// Each page's entry action attaches that page's handlers: the option taps choose within their
// group, the calculate control reads the page's number fields and options and writes the results
// into the page's named result blocks, and the clear control empties the page's fields and puts
// its options back on page 1. Page 1's entry action also stops the view.
#pragma once

#include "views/stage.h"

namespace bodyguide {

// Registers the calculator view's behaviour ("adwaty1") and that of its option views.
void installCalculatorView(Stage& stage);

}  // namespace bodyguide

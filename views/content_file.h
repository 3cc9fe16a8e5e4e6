// Reading one content file whole, safely: only a regular file (a FIFO would block the reader for
// ever, a device such as /dev/zero never ends, also when a symlink leads to it) and only up to a
// size cap, checked before anything is read. A file that fails either test, or cannot be read, is
// a ContentError naming it.
#pragma once

#include <cstddef>
#include <string>

#include "views/content_bounds.h"

namespace bodyguide {

std::string readContentFile(const std::string& file, std::size_t maxBytes = bounds::maxFileBytes);

}  // namespace bodyguide

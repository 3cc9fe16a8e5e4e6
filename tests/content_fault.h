// The message of the ContentError an action throws, for tests of content faults.
#pragma once

#include <functional>
#include <string>

#include "views/content_error.h"

namespace bodyguide {

// Empty when `action` throws none.
inline std::string contentFault(const std::function<void()>& action) {
    try {
        action();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}

}  // namespace bodyguide

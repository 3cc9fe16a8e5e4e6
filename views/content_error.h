// ContentError: a content file that does not load. The message names the file, the JSON path
// inside it and what is wrong, in the form "FILE: PATH: what".
#pragma once

#include <stdexcept>
#include <string>

namespace bodyguide {

class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace bodyguide

// ContentError: a content file that does not load. The message names the file, the JSON path
// inside it and what is wrong, in the form "FILE: PATH: what". Control characters in it (quoted
// from the file) are shown escaped, so that a message is one line and cannot drive a terminal.
#pragma once

#include <stdexcept>
#include <string>

namespace bodyguide {

// `text` with each C0 control character, DEL and C1 control character written as an escape:
// \t, \n, \r or \uXXXX.
std::string escapeControls(const std::string& text);

class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(escapeControls(message)) {}
};

}  // namespace bodyguide

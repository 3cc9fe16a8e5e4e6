#include "views/content_error.h"

#include <array>

namespace bodyguide {

namespace {

std::string unicodeEscape(unsigned code) {
    constexpr std::array<char, 16> hex{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    return std::string("\\u00") + hex[(code >> 4) & 0xF] + hex[code & 0xF];
}

}  // namespace

std::string escapeControls(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (byte == '\t') out += "\\t";
        else if (byte == '\n') out += "\\n";
        else if (byte == '\r') out += "\\r";
        else if (byte < 0x20 || byte == 0x7F) out += unicodeEscape(byte);
        else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) out += unicodeEscape(next), ++i;  // U+0080 to U+009F
        else out += text[i];
    }
    return out;
}

}  // namespace bodyguide

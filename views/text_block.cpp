#include "views/text_block.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace bodyguide {

void TextBlock::replaceText(std::string text) {
    Paragraph look = paragraphs.empty() ? Paragraph{} : paragraphs.front();
    TextRun run = look.runs.empty() ? TextRun{} : look.runs.front();
    run.text = std::move(text);
    look.runs.assign(1, std::move(run));
    paragraphs.assign(1, std::move(look));
}

std::string TextBlock::plainText() const {
    std::string out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i) out += '\n';
        for (const TextRun& run : paragraphs[i].runs) out += run.text;
    }
    return out;
}

std::vector<std::string> TextBlock::families() const {
    std::vector<std::string> out;
    for (const Paragraph& p : paragraphs)
        for (const TextRun& run : p.runs)
            if (std::find(out.begin(), out.end(), run.family) == out.end()) out.push_back(run.family);
    return out;
}

std::optional<Colour> parseColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    std::uint8_t parts[3];
    for (int i = 0; i < 3; ++i) {
        const char* first = text.data() + 1 + 2 * i;
        auto [end, ec] = std::from_chars(first, first + 2, parts[i], 16);
        if (ec != std::errc{} || end != first + 2) return std::nullopt;
    }
    return Colour{parts[0], parts[1], parts[2]};
}

std::string formatColour(Colour c) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02x%02x%02x", c.r, c.g, c.b);
    return out;
}

}  // namespace bodyguide

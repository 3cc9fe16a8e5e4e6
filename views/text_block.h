// The TextBlock record: a block of read-only rich text in a box, as the content stores it.
//
// A block is a box (width and height, no position: the placement holds that), a vertical
// alignment, an optional border, and paragraphs of runs. Every paragraph is left-to-right, so
// "start" is the left edge and "end" the right edge whatever the script. The settings that are the
// same on every block (inner margin 2, no background, locale en_GB, white space preserved, one
// column, wrapping at the box width) are constants here rather than fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bodyguide {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

enum class Align { Start, Center, End, Justify };
enum class LastLineAlign { Start, Center, End };
enum class VerticalAlign { Top, Middle, Bottom };
enum class Weight { Normal, Bold };

struct TextRun {
    std::string text;                // UTF-8, white space exactly as stored
    std::string family;              // a family the font map knows
    int size = 0;                    // in stage units
    Weight weight = Weight::Normal;
    std::optional<Colour> colour{};  // absent only on runs of spaces
    double lineHeight = 100;         // percent of size, baseline to baseline
};

struct Paragraph {
    Align align = Align::Justify;
    LastLineAlign lastLine = LastLineAlign::End;  // places the last line of a justified paragraph only
    std::vector<TextRun> runs;
};

struct Border {
    Colour colour;
    double width = 0;
};

struct TextBlock {
    std::optional<std::string> name;  // only blocks that code addresses carry one
    double width = 0, height = 0;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    std::optional<Border> border;
    std::vector<Paragraph> paragraphs;

    static constexpr double innerMargin = 2;
    static constexpr const char* locale = "en_GB";

    // Replaces the whole text by `text` as one paragraph in the look of the stored first
    // paragraph and its first run (how code sets the calculators' result fields).
    void replaceText(std::string text);

    // The block's text, paragraphs joined by '\n' (for the driver's state line and tests).
    std::string plainText() const;

    // Every family the block's runs name, in order of first use.
    std::vector<std::string> families() const;
};

// "#rrggbb" <-> Colour; parseColour returns nothing for any other form.
std::optional<Colour> parseColour(const std::string& text);
std::string formatColour(Colour c);

}  // namespace bodyguide

#include "sections/page_layout.h"

#include <algorithm>
#include <cmath>

namespace bodyguide {

namespace {

constexpr const char* textFamily = "ae_AlMohanad";
constexpr const char* labelFamily = "Sakkal Majalla";
constexpr int headingSize = 30;
constexpr double headingLinePercent = 100;

constexpr Colour accent{0x66, 0x00, 0xcc};     // headings and labels, as on the other screens
constexpr Colour ink{0x2b, 0x1a, 0x4a};        // the texts
constexpr Colour gridLine{0xc9, 0xb6, 0xea};   // the frame showing between cells
constexpr Colour labelFill{0xef, 0xe6, 0xfa};
constexpr Colour cellFill{0xff, 0xff, 0xff};

// The page's extent on the stage, and the spacing between its parts and inside its cells.
constexpr double left = 12, right = 788, top = 6, bottom = 474;
constexpr double headingHeight = 44, gap = 6, padX = 6, padY = 1;
// Room under the last line of every box, in em: a line whose face stands taller than the line
// height (a label run beside the text) pushes the lines under it down a little.
constexpr double slackEms = 0.2;

// Average advance of a character in em, a little above what the embedded fonts take over a line
// of these boxes' widths, word breaks included: so an upper bound on the lines a text wraps to.
constexpr double advance = 0.41;

// Opens each paragraph of a list: a mark every text face has, so no fallback face changes the line.
constexpr const char* listMark = "- ";

std::size_t codePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

TextRun textRun(std::string text, int size, double linePercent) {
    return TextRun{std::move(text), textFamily, size, Weight::Normal, ink, linePercent};
}
TextRun labelRun(std::string text, int size, double linePercent) {
    return TextRun{std::move(text), labelFamily, size, Weight::Bold, accent, linePercent};
}

std::shared_ptr<TextSpec> block(double width, double height, std::vector<Paragraph> paragraphs) {
    auto spec = std::make_shared<TextSpec>();
    spec->block.width = width;
    spec->block.height = height;
    spec->block.verticalAlign = VerticalAlign::Middle;
    spec->block.paragraphs = std::move(paragraphs);
    return spec;
}

// Lines a paragraph of `text` needs in a box of `width` at font `size`, by the estimate.
int estimatedLines(const std::string& text, double width, int size) {
    const double room = width - 2 * TextBlock::innerMargin;
    // Clamped before the cast: a box narrower than its margins still holds one character a line.
    const auto perLine = static_cast<std::size_t>(std::clamp(room / (advance * size), 1.0, 1e6));
    return static_cast<int>(std::max<std::size_t>(1, (codePoints(text) + perLine - 1) / perLine));
}

// A box of `lines` lines of text of font `size`, with its inner margins.
double boxHeight(int lines, int size, double linePercent) {
    return lines * size * linePercent / 100 + 2 * TextBlock::innerMargin + slackEms * size;
}

}  // namespace

PageLayout::PageLayout(PageLook look) : look_(look), view_(std::make_shared<ViewSpec>()), y_(top) {
    view_->pageCount = 1;
    view_->fonts = fonts();
}

const std::vector<std::string>& PageLayout::fonts() {
    // The font map's resources of textFamily and labelFamily.
    static const std::vector<std::string> resources{"Font3_12", "Font_13"};
    return resources;
}

void PageLayout::place(std::shared_ptr<ObjectSpec> spec, double x, double y) {
    spec->position = {x, y};
    view_->objects.push_back(std::move(spec));
}

std::shared_ptr<PanelSpec> PageLayout::panel(double x, double y, double width, double height, Colour colour) {
    auto spec = std::make_shared<PanelSpec>();
    spec->width = width;
    spec->height = height;
    spec->colour = colour;
    place(spec, x, y);
    return spec;
}

void PageLayout::heading(const std::string& text) {
    const int lines = estimatedLines(text, look_.headingWidth, headingSize);
    const double height = std::max(headingHeight, boxHeight(lines, headingSize, headingLinePercent));
    Paragraph paragraph{Align::Justify, LastLineAlign::Center, {labelRun(text, headingSize, headingLinePercent)}};
    place(block(look_.headingWidth, height, {paragraph}), left, y_);
    y_ += height + gap;
}

void PageLayout::lead(const std::vector<LeadParagraph>& paragraphs) {
    // The label run takes the text's size, so that a line keeps one height.
    const double width = right - left, percent = look_.linePercent;
    const int size = look_.textSize;
    std::vector<Paragraph> shown;
    int lines = 0;
    for (const LeadParagraph& p : paragraphs) {
        lines += estimatedLines(p.label + p.text, width, size);
        shown.push_back({Align::Justify, LastLineAlign::End, {labelRun(p.label, size, percent), textRun(p.text, size, percent)}});
    }
    const double height = boxHeight(lines, size, percent);
    place(block(width, height, std::move(shown)), left, y_);
    y_ += height + gap;
}

void PageLayout::table(const std::vector<TableRow>& rows) {
    // Column edges: the text cell from `left` to the divider, the label cell from it to `right`.
    const double divider = right - look_.labelWidth;
    const double textWidth = divider - left - 1 - 2 * padX, labelWidth = look_.labelWidth - 2 - 2 * padX;
    auto frame = panel(left, y_, right - left, 1, gridLine);  // its height is known once the rows are
    const double tableTop = y_;
    for (const TableRow& row : rows) {
        int lines = 0;
        std::vector<Paragraph> paragraphs;
        for (std::string text : row.paragraphs) {
            if (row.list) text = listMark + text;
            lines += estimatedLines(text, textWidth, look_.textSize);
            paragraphs.push_back({Align::Justify, LastLineAlign::End, {textRun(std::move(text), look_.textSize, look_.linePercent)}});
        }
        const int labelLines = estimatedLines(row.label, labelWidth, look_.labelSize);
        const double inner = std::max(boxHeight(lines, look_.textSize, look_.linePercent),
                                      boxHeight(labelLines, look_.labelSize, look_.linePercent));
        const double cellTop = y_ + 1, cellHeight = inner + 2 * padY;
        panel(left + 1, cellTop, divider - left - 1, cellHeight, cellFill);
        panel(divider + 1, cellTop, right - divider - 2, cellHeight, labelFill);
        place(block(textWidth, inner, std::move(paragraphs)), left + 1 + padX, cellTop + padY);
        Paragraph label{Align::Center, LastLineAlign::Center, {labelRun(row.label, look_.labelSize, look_.linePercent)}};
        place(block(labelWidth, inner, {label}), divider + 1 + padX, cellTop + padY);
        y_ = cellTop + cellHeight;
    }
    frame->height = y_ + 1 - tableTop;
    y_ += 1 + gap;
}

void PageLayout::note(const std::string& text) {
    const double width = right - left;
    const int lines = estimatedLines(text, width - 2 * padX, look_.labelSize);
    const double inner = boxHeight(lines, look_.labelSize, look_.linePercent), height = inner + 2 * padY;
    panel(left, y_, width, height, labelFill);
    Paragraph paragraph{Align::Justify, LastLineAlign::Center, {labelRun(text, look_.labelSize, look_.linePercent)}};
    place(block(width - 2 * padX, inner, {paragraph}), left + padX, y_ + padY);
    y_ += height + gap;
}

std::shared_ptr<ViewSpec> PageLayout::finish(const JsonReader& file) {
    const double used = y_ - gap;
    if (used > bottom)
        file.fail("the page needs " + std::to_string(static_cast<long long>(std::min(std::ceil(used), 1e15))) +
                  " units of height and the screen has " +
                  std::to_string(static_cast<int>(bottom)) + ": shorten its texts");
    view_->sourceFile = file.file();
    return view_;
}

}  // namespace bodyguide

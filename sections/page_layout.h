// PageLayout: builds one screen of reference text (a diet, a product) as placed text blocks and
// panels, top to bottom: a heading, lead paragraphs, tables and a closing note.
//
// A table is a column of rows, each a label cell at the right and its text cell to the left of
// it (right-to-left reading order), drawn as cell panels over a frame panel so that the frame
// shows as grid lines between them. Boxes are sized while the content loads, before any font is
// registered, so a block's line count is estimated from its length at an average advance per
// character a little above the embedded fonts' own: a box holds its text (the content tests lay
// every page out to check it), at worst with a line to spare, its text in the middle. A page
// whose parts do not fit on the stage is a content error naming the file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "views/json_reader.h"
#include "views/scene_spec.h"

namespace bodyguide {

// Sizes of one kind of page: text and label font sizes, their line height (percent), the label
// column's width and the heading's box width (the band above the page leaves room for the
// screen's own controls).
struct PageLook {
    int textSize = 18;
    int labelSize = 18;
    double linePercent = 110;
    double labelWidth = 110;
    double headingWidth = 648;
};

// A text cell's paragraphs beside their label; a list's paragraphs each open with a dash.
struct TableRow {
    std::string label;
    std::vector<std::string> paragraphs;
    bool list = false;
};

// A paragraph that opens with a label run in the label look.
struct LeadParagraph {
    std::string label;
    std::string text;
};

class PageLayout {
public:
    explicit PageLayout(PageLook look);

    void heading(const std::string& text);
    void lead(const std::vector<LeadParagraph>& paragraphs);
    void table(const std::vector<TableRow>& rows);
    void note(const std::string& text);

    // The page as a one-page view; `file` is the content the page came from, for the message
    // when the page is taller than the stage.
    std::shared_ptr<ViewSpec> finish(const JsonReader& file);

    // The embedded fonts every page registers: the text's and the labels' families.
    static const std::vector<std::string>& fonts();

private:
    void place(std::shared_ptr<ObjectSpec> spec, double x, double y);
    std::shared_ptr<PanelSpec> panel(double x, double y, double width, double height, Colour colour);

    PageLook look_;
    std::shared_ptr<ViewSpec> view_;
    double y_;
};

}  // namespace bodyguide

/*
 * Builds the food and programme tables from their data files and makes the panels that carry them
 * draggable. On the loading side, each table kind pairs a strict reader with a shared loader step
 * that turns the finished table into a panel spec as high as the table. On the stage side, the
 * page entry actions of two views attach the drag handlers to the panels among the view's
 * children, using the handler names and bounds in each panel's spec.
 */
#include "sections/drag_tables.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "views/content_bounds.h"
#include "views/content_error.h"
#include "views/fields.h"
#include "views/paged_view.h"
#include "views/view_kinds.h"

namespace bodyguide {

namespace {

// The columns of the calorie tables, right to left, over the panel's width.
const std::vector<std::string> calorieColumns{"الطعام", "السعرات", "البروتين (غ)", "الكربوهيدرات (غ)", "الدهون (غ)"};
// One share per entry of calorieColumns, in the same order, adding up to 1. A panel 400 wide gets
// columns of 144, 56, 64, 76 and 60.
const std::vector<double> calorieShares{0.36, 0.14, 0.16, 0.19, 0.15};
constexpr const char* calorieSource =
    "لكل 100 غ من الجزء المأكول كما يوصف (الحبوب والبقوليات جافة غير مطبوخة)؛ المصدر: جداول التركيب الغذائي الهندية 2017";

std::string oneDecimal(double value) {
    // The buffer is ample because the callers pass gram figures already held to their upper bound;
    // 3 becomes "3.0".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A figure of a food per 100 g: a number that is not negative and no more than 100 g can hold.
double readFigure(const JsonReader& r, double max, const char* unit) {
    // The limit is cut to a whole number in the message only; the comparison uses it as given.
    const double value = r.number();
    if (value < 0) r.fail("must not be negative");
    if (value > max) r.fail("must lie between 0 and " + std::to_string(static_cast<int>(max)) + " (" + unit + " per 100 g)");
    return value;
}

double readGrams(const JsonReader& r) { return readFigure(r, bounds::maxGramsPer100g, "grams"); }

// A food code of the data: a capital letter and three digits.
std::string readCode(const JsonReader& r) {
    const std::string code = r.string();
    // The length is tested first, so the indexing and the digit scan touch only a four-byte
    // string. "B012" passes; "b012" and "B12" do not.
    const bool valid = code.size() == 4 && code[0] >= 'A' && code[0] <= 'Z' &&
                       std::all_of(code.begin() + 1, code.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!valid) r.fail(quoteValue(code) + " is not a food code of the data (a letter and three digits)");
    return code;
}

std::vector<double> widths(const std::vector<double>& shares, double width) {
    std::vector<double> out;
    for (double share : shares) out.push_back(share * width);
    return out;
}

// The headings, column shares and source line are fixed here; the file supplies only the foods.
// The width is the panel's, since the columns are sized to fill it.
DataTable readCalorieTable(const JsonReader& r, double width) {
    r.expectObject();
    DataTable table;
    table.columns = calorieColumns;
    table.columnWidths = widths(calorieShares, width);
    readText(r.field("title"));
    JsonReader rows = r.field("rows");
    if (rows.size() == 0) rows.fail("a table needs at least one food");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        JsonReader row = rows.at(i);
        // The code is checked for its form and then dropped, as no column shows it.
        readCode(row.field("code"));
        const double kcal = readFigure(row.field("kcal"), bounds::maxKcalPer100g, "kcal");
        // Tested before the conversion to int below, which would otherwise cut 250.5 to 250
        // without a word.
        if (kcal != std::floor(kcal)) row.field("kcal").fail("must be a whole number of kcal");
        // Within its bounds, so the whole number fits an int.
        table.rows.push_back({"", {readText(row.field("name")), std::to_string(static_cast<int>(kcal)),
                                   oneDecimal(readGrams(row.field("protein"))), oneDecimal(readGrams(row.field("carbs"))),
                                   oneDecimal(readGrams(row.field("fat")))}});
    }
    table.source = calorieSource;
    return table;
}

// Unlike the calorie table, a programme brings its own column headings and notes, and its rows are
// of two sorts: a heading alone, or a full set of cells.
DataTable readProgramme(const JsonReader& r, double width) {
    r.expectObject();
    DataTable table;
    readText(r.field("title"));
    JsonReader columns = r.field("columns");
    for (std::size_t i = 0; i < columns.size(); ++i) table.columns.push_back(readText(columns.at(i)));
    // Checked before the widths are set, because exactly three shares follow, and each row's cell
    // count is later compared with this number.
    if (table.columns.size() != 3) columns.fail("a programme has three columns");
    table.columnWidths = widths({0.56, 0.26, 0.18}, width);
    JsonReader rows = r.field("rows");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        JsonReader row = rows.at(i);
        row.expectObject();
        // A row with a heading keeps an empty cell list and skips the cell count check; its
        // "cells" field, if present, is not read here.
        if (auto heading = row.optionalField("heading")) {
            table.rows.push_back({readText(*heading), {}});
            continue;
        }
        JsonReader cells = row.field("cells");
        DataTable::Row cellsRow;
        for (std::size_t c = 0; c < cells.size(); ++c) cellsRow.cells.push_back(readText(cells.at(c)));
        if (cellsRow.cells.size() != table.columns.size()) cells.fail("a row has one cell per column");
        table.rows.push_back(std::move(cellsRow));
    }
    JsonReader notes = r.field("notes");
    for (std::size_t i = 0; i < notes.size(); ++i) table.notes.push_back(readText(notes.at(i)));
    return table;
}

// A table from its own file: one of the two forms above, read strictly.
template <class Reader>
void addTableKind(SceneLoader& loader, const char* kind, Reader read) {
    // Works in two steps: the panel's placement is read from the scene entry now, while the table
    // is read by the inner function once it is handed the file's data. The placement is held by a
    // shared pointer so that it lasts until then.
    loader.addKind(kind, [read](const JsonReader& o, const ViewSpec&, SceneLoader& l) {
        auto placed = std::make_shared<DragPanelSpec>();
        placed->width = readPositive(o.field("width"));
        double topMargin = 0;
        if (auto margin = o.optionalField("topMargin")) topMargin = readPositive(*margin);
        readDragFields(o, *placed);
        return l.whenShownFromFile(o.field("file"), "table", [placed, topMargin, read](const JsonReader& data) {
            // A copy is filled in, so the shared placement stays as it was read. The width must be
            // known before the table is read, and the margin is set before the table is asked for
            // its height, which becomes the panel's.
            auto spec = std::make_shared<DragPanelSpec>(*placed);
            auto table = std::make_shared<DataTable>(read(data, spec->width));
            table->topMargin = topMargin;
            spec->height = table->height();
            spec->table = table;
            return spec;
        });
    });
}

}  // namespace

void addTableKinds(SceneLoader& loader) {
    addTableKind(loader, "calorie-table", readCalorieTable);
    addTableKind(loader, "programme-table", readProgramme);
}

// Handlers go only to the direct children that are drag panels at the time of the call, so it has
// to run on entry to each page that shows one. A panel whose spec names no touch-begin handler
// stays fixed.
void wireDragPanels(PagedView& view) {
    view.forEachChild([](Node& child) {
        auto* panel = dynamic_cast<DragPanel*>(&child);
        if (!panel || panel->spec().touchBeginHandler.empty()) return;
        // The bounds are read at the touch-begin, from the panel's own spec.
        panel->attach(EventKind::TouchBegin, panel->spec().touchBeginHandler, [panel](const Event& e) {
            panel->startDrag(e, *panel->spec().bounds);
        });
        // The touch's own id is passed on, so the panel can tell which finger was lifted.
        panel->attach(EventKind::TouchEnd, panel->spec().touchEndHandler,
                      [panel](const Event& e) { panel->stopDrag(e.touchId); });
    });
}

void installDragTables(Stage& stage) {
    stage.setBehaviour("gadwel1", [](PagedView& tables) {
        tables.setEntryAction(1, [](PagedView& v) {
            v.hold();
            v.stage().selectTouchPointMode();
            wireDragPanels(v);
        });
        // Page 1 has its own action above, which also holds the view; the later pages need only
        // their panels wired.
        for (int page = 2; page <= tables.pageCount(); ++page) tables.setEntryAction(page, wireDragPanels);
    });
    stage.setBehaviour("gady1", [](PagedView& overlay) {
        overlay.setEntryAction(1, [](PagedView& v) { v.hold(); });
        // Detail page K + 1 shows programme K, its panel and its back control.
        constexpr std::array<std::array<const char*, 2>, 3> backs{{{"back42", "backk42"}, {"back43", "backk43"}, {"back44", "backk44"}}};
        // The page number and the table of names are captured by value because the action runs
        // after this function has returned. Page 2 takes entry 0, "back42", and page 4 takes entry
        // 2, "back44".
        for (int page = 2; page <= 4; ++page)
            overlay.setEntryAction(page, [page, backs](PagedView& v) {
                if (page == 2) v.stage().selectTouchPointMode();
                const auto& back = backs[static_cast<std::size_t>(page - 2)];
                onTap(v, back[0], back[1], [&v] {
                    // The overlay is looked up from the root when the tap comes, as a
                    // DetailOverlay, because the action receives it only as a PagedView; if it is
                    // not found, the tap does nothing.
                    if (auto* self = v.stage().root()->findAs<DetailOverlay>("gady1")) self->returnToRest();
                });
                wireDragPanels(v);
            });
    });
}

}  // namespace bodyguide

#include "exercises/exercise_set.h"

#include "figures/record_reader.h"
#include "figures/solver.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "views/content_bounds.h"
#include "views/content_error.h"
#include "views/paged_view.h"

namespace bodyguide {

namespace {

constexpr const char* setFamily = "ae_AlMohanad";
constexpr int setTextSize = 28;
constexpr Colour setColour{0x66, 0x00, 0x99};

// Page layout on the stage: the picture on the left, the texts right-aligned on the right.
// The band above the page is left to the screen's back control.
constexpr double margin = 12, top = 62, gap = 6, pictureWidth = 236, pictureHeight = 350;

struct Box {
    double width = 0, height = 0;
};

// What tells the two page forms apart: their kinds of block, in page order, the last kind being
// the short line under the descriptions (count line or sets line), and the font they register.
struct FormRules {
    const char* font;
    std::vector<const char*> kinds;
    const char* lineRule;  // what the last kind's one line must be, for messages
    bool (*validLine)(const std::string& line);
};

bool validCountLine(const std::string& line) { return line == "10-10" || line == "10-12"; }
bool validSetsLine(const std::string& line) { return !line.empty(); }

const FormRules& rulesOf(PageForm form) {
    static const FormRules gym{"Font3_12", {"start", "movement", "count"}, "a count line reads \"10-10\" or \"10-12\"",
                               validCountLine};
    static const FormRules home{"Font_39", {"description", "sets"}, "a sets line is one line of text", validSetsLine};
    return form == PageForm::Gym ? gym : home;
}

using Boxes = std::vector<Box>;

Box readBox(const JsonReader& r) {
    if (r.size() != 2) r.fail("must be [width, height]");
    Box box{r.at(0).number(), r.at(1).number()};
    if (!(box.width > 0 && box.height > 0)) r.fail("width and height must be greater than 0");
    return box;
}

std::size_t readKind(const JsonReader& r, const FormRules& rules) {
    std::string name = r.string(), allowed;
    for (std::size_t i = 0; i < rules.kinds.size(); ++i) {
        if (name == rules.kinds[i]) return i;
        allowed += (i ? ", " : "") + std::string(rules.kinds[i]);
    }
    r.fail("\"" + name + "\" is not one of " + allowed);
}

PageRange readRange(const JsonReader& r, int pageCount) {
    if (r.size() != 2) r.fail("must be [first, last]");
    PageRange range{r.at(0).integer(), r.at(1).integer()};
    if (range.first > range.last) r.fail("page range " + std::to_string(range.first) + " to " + std::to_string(range.last) + " is reversed");
    if (range.first < 1 || range.last > pageCount)
        r.fail("page range " + std::to_string(range.first) + " to " + std::to_string(range.last) +
               " is outside the set's " + std::to_string(pageCount) + " pages");
    return range;
}

// The boxes of every kind for the blocks of one page range.
struct BoxTriple {
    PageRange pages;
    Boxes boxes;
};

// A block's paragraphs, each a list of runs of the sets' one look.
using Paragraphs = std::vector<std::vector<std::string>>;

struct Alignment {
    Align align = Align::Justify;
    LastLineAlign last = LastLineAlign::End;
};

std::shared_ptr<TextSpec> makeBlock(Box box, double lineHeight, Paragraphs paragraphs, Alignment alignment) {
    auto spec = std::make_shared<TextSpec>();
    spec->block.width = box.width;
    spec->block.height = box.height;
    for (auto& texts : paragraphs) {
        Paragraph paragraph{alignment.align, alignment.last, {}};
        for (std::string& text : texts)
            paragraph.runs.push_back(TextRun{std::move(text), setFamily, setTextSize, Weight::Normal, setColour, lineHeight});
        spec->block.paragraphs.push_back(std::move(paragraph));
    }
    return spec;
}

constexpr std::array<std::pair<const char*, Align>, 2> alignNames{{{"justify", Align::Justify}, {"end", Align::End}}};
constexpr std::array<std::pair<const char*, LastLineAlign>, 2> lastNames{
    {{"end", LastLineAlign::End}, {"center", LastLineAlign::Center}}};


// A block's text: "text" (one paragraph, one run), "runs" (one paragraph of several runs of the
// same look) or "paragraphs" (several one-run paragraphs).
Paragraphs readParagraphs(const JsonReader& b) {
    Paragraphs paragraphs;
    if (auto list = b.optionalField("paragraphs")) {
        for (std::size_t p = 0; p < list->size(); ++p) paragraphs.push_back({readText(list->at(p))});
        if (paragraphs.empty()) list->fail("needs at least one paragraph");
    } else if (auto runs = b.optionalField("runs")) {
        paragraphs.emplace_back();
        for (std::size_t i = 0; i < runs->size(); ++i) paragraphs.back().push_back(readText(runs->at(i)));
        if (paragraphs.back().empty()) runs->fail("needs at least one run");
    } else {
        paragraphs.push_back({readText(b.field("text"))});
    }
    return paragraphs;
}

Boxes readTriple(const JsonReader& r, const FormRules& rules) {
    Boxes boxes;
    for (const char* kind : rules.kinds) boxes.push_back(readBox(r.field(kind)));
    return boxes;
}

// "boxes": one triple for the whole set, or a list of triples each with its "pages", together
// covering the set; a block takes the triple whose range holds it.
std::vector<BoxTriple> readBoxes(const JsonReader& r, int pageCount, const FormRules& rules) {
    std::vector<BoxTriple> triples;
    if (r.value().is_object()) {
        triples.push_back({{1, pageCount}, readTriple(r, rules)});
        return triples;
    }
    int next = 1;
    for (std::size_t i = 0; i < r.size(); ++i) {
        JsonReader t = r.at(i);
        PageRange pages = readRange(t.field("pages"), pageCount);
        if (pages.first != next) t.field("pages").fail("box ranges must follow each other from page 1");
        next = pages.last + 1;
        triples.push_back({pages, readTriple(t, rules)});
    }
    if (next != pageCount + 1) r.fail("box ranges must cover the set's " + std::to_string(pageCount) + " pages");
    return triples;
}

const BoxTriple& tripleFor(const std::vector<BoxTriple>& triples, PageRange range, const JsonReader& block) {
    for (const BoxTriple& t : triples)
        if (t.pages.contains(range.first)) {
            if (!t.pages.contains(range.last))
                block.field("pages").fail("a block may not span two box ranges (pages " + std::to_string(t.pages.first) +
                                          " to " + std::to_string(t.pages.last) + " end inside it)");
            return t;
        }
    block.fail("no box range holds its pages");
}

// Where each kind of block stands: the descriptions one under the other, right-aligned in the
// text column, and the last kind's short line centred under them.
Point blockPosition(std::size_t kind, Box box, const Boxes& boxes) {
    const double right = 800 - margin;
    double columnWidth = 0, y = top;
    for (std::size_t k = 0; k + 1 < boxes.size(); ++k) columnWidth = std::max(columnWidth, boxes[k].width);
    for (std::size_t k = 0; k < kind; ++k) y += boxes[k].height + gap;
    if (kind + 1 < boxes.size()) return {right - box.width, y};
    return {right - columnWidth / 2 - box.width / 2, y};
}

}  // namespace

std::shared_ptr<ViewSpec> loadExerciseSet(const JsonReader& r, const SceneLoader& loader, PageForm form) {
    const FormRules& rules = rulesOf(form);
    const std::size_t kindCount = rules.kinds.size(), lineKind = kindCount - 1;
    r.expectObject();
    auto view = std::make_shared<ViewSpec>();
    view->sourceFile = r.file();
    view->behaviour = exerciseSetBehaviour;
    view->fonts = {rules.font};
    JsonReader pageCount = r.field("pageCount");
    view->pageCount = pageCount.integer();
    if (view->pageCount < 1 || view->pageCount > bounds::maxPageCount)
        pageCount.fail("must lie between 1 and " + std::to_string(bounds::maxPageCount));
    const std::string name = r.field("view").string();
    if (auto muscle = r.optionalField("muscle")) readText(*muscle);  // for whoever edits the file

    const std::vector<BoxTriple> triples = readBoxes(r.field("boxes"), view->pageCount, rules);
    std::vector<double> lineHeights;
    JsonReader lineField = r.field("lineHeight");
    for (const char* kind : rules.kinds) lineHeights.push_back(readPositive(lineField.field(kind), bounds::maxLineHeight));

    JsonReader pictures = r.field("pictures");
    std::vector<figures::FigureRecord*> records;
    if (static_cast<int>(pictures.size()) != view->pageCount)
        pictures.fail("needs one picture per page (" + std::to_string(view->pageCount) + ")");
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        JsonReader p = pictures.at(i);
        const int page = static_cast<int>(i) + 1;
        if (p.field("page").integer() != page) p.field("page").fail("must be " + std::to_string(page) + ": pictures go in page order");
        auto picture = std::make_shared<PictureSpec>();
        picture->pages = {page, page};
        picture->position = {margin, top};
        picture->width = pictureWidth;
        picture->height = pictureHeight;
        char file[64];
        std::snprintf(file, sizeof file, "exercises/%s/%02d.png", name.c_str(), page);
        picture->face = {file, "", readText(p.field("caption")), nullptr};
        if (auto figure = p.optionalField("figure")) {
            auto record = figures::readFigure(*figure, page);
            records.push_back(record.get());
            picture->face.figure = std::move(record);
        }
        view->objects.push_back(picture);
    }
    figures::shareScale(records, pictureWidth, pictureHeight);

    // Which block of each kind covers each page, to check that every page has exactly one.
    std::vector<std::vector<int>> cover(static_cast<std::size_t>(view->pageCount) + 1, std::vector<int>(kindCount, -1));
    std::pair<int, std::size_t> previous{0, 0};  // (first page, kind) of the block before, for the order
    bool first = true;
    JsonReader blocks = r.field("blocks");
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        JsonReader b = blocks.at(i);
        const std::size_t kind = readKind(b.field("kind"), rules);
        const PageRange range = readRange(b.field("pages"), view->pageCount);
        const std::pair<int, std::size_t> order{range.first, kind};
        if (!first && order <= previous) {
            std::string kinds;
            for (const char* k : rules.kinds) kinds += std::string(kinds.empty() ? "" : ", ") + k;
            b.fail("blocks go by first page, then " + kinds);
        }
        previous = order;
        first = false;

        Paragraphs paragraphs = readParagraphs(b);
        if (kind == lineKind && (paragraphs.size() != 1 || paragraphs[0].size() != 1 || !rules.validLine(paragraphs[0][0])))
            b.fail(rules.lineRule);

        for (int page = range.first; page <= range.last; ++page) {
            int& covering = cover[static_cast<std::size_t>(page)][kind];
            if (covering >= 0)
                b.fail(std::string("page ") + std::to_string(page) + " already has a " + rules.kinds[kind] +
                       " block (" + blocks.path() + "/" + std::to_string(covering) + ")");
            covering = static_cast<int>(i);
        }
        const Boxes& boxes = tripleFor(triples, range, b).boxes;
        const Box box = b.has("box") ? readBox(b.field("box")) : boxes[kind];
        Alignment alignment{Align::Justify, kind == lineKind ? LastLineAlign::Center : LastLineAlign::End};
        if (auto align = b.optionalField("align")) alignment.align = readChoice(*align, alignNames);
        if (auto last = b.optionalField("last")) alignment.last = readChoice(*last, lastNames);
        auto spec = makeBlock(box, lineHeights[kind], std::move(paragraphs), alignment);
        spec->pages = range;
        spec->position = blockPosition(kind, box, boxes);
        view->objects.push_back(spec);
    }
    for (int page = 1; page <= view->pageCount; ++page)
        for (std::size_t k = 0; k < kindCount; ++k)
            if (cover[static_cast<std::size_t>(page)][k] < 0)
                blocks.fail("page " + std::to_string(page) + " has no " + rules.kinds[k] + " block");

    // The blocks name only the set's family; the loader's catalog must know it.
    if (!loader.fontCatalog().byResource(rules.font)) r.fail(std::string("the font map has no ") + rules.font);
    return view;
}

void addExerciseSetKind(SceneLoader& loader, PageForm form) {
    loader.addKind(form == PageForm::Gym ? "exercise-set" : "home-set", [form](const JsonReader& o, const ViewSpec&, SceneLoader& l) {
        return l.whenShownFromFile(o.field("file"), "set", [form, &l](const JsonReader& set) { return loadExerciseSet(set, l, form); });
    });
}

namespace {
void holdOnPage1(PagedView& set) {
    set.setEntryAction(1, [](PagedView& view) { view.hold(); });
}
}  // namespace

void installExerciseSetBehaviour(Stage& stage) { stage.setBehaviour(exerciseSetBehaviour, holdOnPage1); }

void installExerciseSetBehaviour(BehaviourTable& table) { table[exerciseSetBehaviour] = holdOnPage1; }

}  // namespace bodyguide

#include "sections/reference_pages.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "sections/page_layout.h"
#include "views/content_error.h"

namespace bodyguide {

namespace {

constexpr PageLook dietLook{19, 19, 105, 110, 648};
constexpr PageLook productLook{22, 22, 115, 150, 720};

// A shown text of one line (readText refuses line breaks and tabs), not empty.
std::string readLine(const JsonReader& r) {
    std::string text = readText(r);
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; })) r.fail("must not be empty");
    return text;
}

// A list of at least one item, each read by `item`.
template <class T>
std::vector<T> readList(const JsonReader& list, const std::function<T(const JsonReader&)>& item) {
    if (list.size() == 0) list.fail("needs at least one item");
    std::vector<T> out;
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(item(list.at(i)));
    return out;
}

TableRow readRow(const JsonReader& r, const char* label, const char* text) {
    r.expectObject();
    return {readLine(r.field(label)), {readLine(r.field(text))}};
}

void checkFonts(const JsonReader& object, const SceneLoader& loader) {
    for (const std::string& resource : PageLayout::fonts())
        if (!loader.fontCatalog().byResource(resource))
            object.fail("the font map has no embedded font " + quoteValue(resource) + ", which the page's texts use");
}

}  // namespace

DietLabels loadDietLabels(const JsonReader& r) {
    r.expectObject();
    return {readLine(r.field("for")), readLine(r.field("energy")), readLine(r.field("tips"))};
}

std::shared_ptr<ViewSpec> loadDietPage(const JsonReader& r, const DietLabels& labels) {
    r.expectObject();
    PageLayout page(dietLook);
    page.heading(readLine(r.field("title")));
    page.lead({{labels.forWhom, readLine(r.field("for"))}, {labels.energy, readLine(r.field("energy"))}});
    page.table(readList<TableRow>(r.field("meals"), [](const JsonReader& meal) { return readRow(meal, "meal", "foods"); }));
    page.table({{labels.tips, readList<std::string>(r.field("tips"), readLine), true}});
    return page.finish(r);
}

std::shared_ptr<ViewSpec> loadProductPage(const JsonReader& r) {
    r.expectObject();
    PageLayout page(productLook);
    page.heading(readLine(r.field("name")));
    page.table(readList<TableRow>(r.field("sections"), [](const JsonReader& s) { return readRow(s, "heading", "text"); }));
    page.note(readLine(r.field("note")));
    return page.finish(r);
}

void addReferencePageKinds(SceneLoader& loader) {
    // Every diet page names the same labels file: it is read once per loader.
    auto labelsRead = std::make_shared<std::map<std::string, DietLabels>>();
    loader.addKind("diet-page", [labelsRead](const JsonReader& o, const ViewSpec&, SceneLoader& l) {
        checkFonts(o, l);
        const JsonReader name = o.field("labels");
        auto read = labelsRead->find(name.string());
        if (read == labelsRead->end())
            read = labelsRead->emplace(name.string(), l.readNamedFile(name, "labels", loadDietLabels)).first;
        const DietLabels labels = read->second;
        return l.whenShownFromFile(o.field("file"), "diet", [labels](const JsonReader& diet) { return loadDietPage(diet, labels); });
    });
    loader.addKind("product-page", [](const JsonReader& o, const ViewSpec&, SceneLoader& l) {
        checkFonts(o, l);
        return l.whenShownFromFile(o.field("file"), "product", loadProductPage);
    });
}

}  // namespace bodyguide

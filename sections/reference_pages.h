// The diet pages and the product pages: one content file each, laid out as one screen.
//
// A diet file is {"title", "for", "energy", "meals": [{"meal", "foods"}, ...], "tips": [...]}:
// its page shows the title as the heading, the "for" and "energy" lines each after its label,
// the meals as a table (meal name at the right, foods to its left, one row a meal) and the tips
// as one more row under a label. The labels are the same on every diet page and come from a
// labels file {"for", "energy", "tips"}. A product file is {"name", "sections": [{"heading",
// "text"}, ...], "note"}: its page shows the name as the heading, the sections as a table
// (heading at the right, text to its left) and the note under it. Every text is one line of
// content (no line break or tab), never empty, and every key is checked: a fault is a content
// error naming the file and the path. Scene files place the pages with the object kinds
// "diet-page" ({"file", "labels"}) and "product-page" ({"file"}); each becomes a one-page view.
#pragma once

#include <string>

#include "views/scene_loader.h"

namespace bodyguide {

struct DietLabels {
    std::string forWhom;
    std::string energy;
    std::string tips;
};

DietLabels loadDietLabels(const JsonReader& labels);
std::shared_ptr<ViewSpec> loadDietPage(const JsonReader& diet, const DietLabels& labels);
std::shared_ptr<ViewSpec> loadProductPage(const JsonReader& product);

void addReferencePageKinds(SceneLoader& loader);

}  // namespace bodyguide

// The article reader: one article per page of a paged view, in a named scrolling text field that
// two controls move five laid-out lines at a time, at the moment a finger goes down on them.
//
// An article is its own content file, articles/article-NN.json: {"paragraphs": [{"text",
// "last": "center" | "end"}, ...]}, the first paragraph its title. Every paragraph is one run in
// the look the scene gives the field; a paragraph holding a line break, a tab or any other control
// character is a content error. Scene files place an article with the object kind "article" ({"file", "look"}, the look
// a one-paragraph block giving the box and the run), which becomes a ScrollTextView.
#pragma once

#include "views/scene_loader.h"
#include "views/stage.h"

namespace bodyguide {

// Reads one article file into paragraphs in `look`'s first run and paragraph alignment.
TextBlock loadArticle(const JsonReader& article, const TextBlock& look);

void addArticleKind(SceneLoader& loader);

// Wires the reader `vie1`: page 1's entry action holds it and attaches the two scroll controls.
void installArticleReader(Stage& stage);

constexpr int articleScrollStep = 5;

}  // namespace bodyguide

// Fuzz target: scene text through the loader with every content kind the program registers.
// A content fault is a ContentError; anything else that escapes, or any crash, is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "articles/article_reader.h"
#include "exercises/exercise_set.h"
#include "views/content_error.h"
#include "views/font_catalog.h"
#include "views/scene_loader.h"

namespace {

bodyguide::SceneLoader& loader() {
    static const bodyguide::FontCatalog catalog = bodyguide::FontCatalog::load(BODYGUIDE_BUILT_CONTENT "/fonts.json");
    static bodyguide::SceneLoader* instance = [] {
        auto* made = new bodyguide::SceneLoader(BODYGUIDE_BUILT_CONTENT, catalog);
        bodyguide::addExerciseSetKind(*made);
        bodyguide::addArticleKind(*made);
        return made;
    }();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        loader().loadText(text, "fuzz.json");
    } catch (const bodyguide::ContentError&) {
    }
    return 0;
}

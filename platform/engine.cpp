#include "platform/engine.h"

namespace bodyguide {

Engine::Engine(const std::string& contentDir, int tickRate)
    : content(contentDir),
      catalog(FontCatalog::load(content + "/fonts.json")),
      fonts(catalog, content),
      text(fonts, catalog),
      pictures(content),
      stage(fonts),
      loader(content, catalog),
      renderer(text, pictures, fonts),
      input(stage),
      driver(stage, input, renderer, tickRate) {
    fonts.checkFiles();  // a font file that cannot be read stops the run here, before anything starts
    stage.setTextMeasure(&text);
    driver.setAfterTick([this] { text.layOutAhead(); });
}

}  // namespace bodyguide

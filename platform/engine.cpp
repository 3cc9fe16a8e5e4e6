#include "platform/engine.h"

#include "figures/record_reader.h"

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
    installFigureReader(loader);  // pictures in scene files may be drawn from figure records
    fonts.checkFiles();  // a font file that cannot be read stops the run here, before anything starts
    stage.setTextMeasure(&text);
    driver.setAfterTick([this] { useSpareTime(); });
}

}  // namespace bodyguide

// Engine: everything one run of a scene needs, wired together once.
//
// The content folder and its font map, the font registry, text engine and picture cache, the
// stage and its scene loader, the renderer, the input router and the headless driver. The
// application builds one around its main view; tests and benchmarks of the platform build one
// around a scene of their own. Members are declared in the order they depend on each other, so
// they are built and torn down in the right order.
#pragma once

#include <string>

#include "platform/font_registry.h"
#include "platform/headless_driver.h"
#include "platform/input_router.h"
#include "platform/pictures.h"
#include "platform/renderer.h"
#include "platform/text_engine.h"
#include "views/font_catalog.h"
#include "views/scene_loader.h"
#include "views/stage.h"

namespace bodyguide {

struct Engine {
    // `contentDir` holds the scene files, the font map and the fonts; a fault in the font map, or
    // a font file it lists that cannot be read, is a ContentError.
    Engine(const std::string& contentDir, int tickRate);
    Engine(const Engine&) = delete;
    // Spare time between frames: the rest of a partly laid-out text, the figures of the pages
    // beside the one shown, the first lines of the articles behind the reader's menu. Only while
    // the screen is up to date: work ahead never delays a frame that is due.
    void useSpareTime() {
        if (renderer.needsFrame(stage)) return;
        text.layOutAhead();
        renderer.drawAhead(stage);
        renderer.layOutFieldsAhead(stage);
    }
    Engine& operator=(const Engine&) = delete;

    std::string content;
    FontCatalog catalog;
    FontRegistry fonts;
    TextEngine text;
    PictureCache pictures;
    Stage stage;
    SceneLoader loader;
    Renderer renderer;
    InputRouter input;
    HeadlessDriver driver;
};

}  // namespace bodyguide

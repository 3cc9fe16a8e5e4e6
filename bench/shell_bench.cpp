// The main view on its real content: a screen change with the next frame, and a frame when
// nothing changed (which must draw nothing).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "app/wiring.h"
#include "platform/ads.h"
#include "platform/browser.h"
#include "platform/font_registry.h"
#include "platform/module_loader.h"
#include "platform/pictures.h"
#include "platform/renderer.h"
#include "platform/text_engine.h"
#include "shell/main_view.h"
#include "views/paged_view.h"
#include "views/scene_loader.h"

namespace bodyguide {
namespace {

struct App {
    App() {
        startApplication(stage, loader, &text, ShellServices{ads, browser, modules}, settings);
        for (int i = 0; i < 49; ++i) stage.tick();
    }
    // Enters every screen once, so that fonts are registered and pictures looked up.
    void visitAll() {
        for (int s = 2; s <= 29; ++s) {
            stage.root()->goToPage(s);
            frame();
        }
    }
    void frame() {
        cairo_t* cr = cairo_create(surface);
        renderer.draw(cr, stage);
        cairo_destroy(cr);
    }
    ~App() { cairo_surface_destroy(surface); }

    std::string content = BODYGUIDE_BUILT_CONTENT;
    FontCatalog catalog = FontCatalog::load(content + "/fonts.json");
    FontRegistry fonts{catalog, content};
    TextEngine text{fonts, catalog};
    PictureCache pictures{content};
    Stage stage{fonts};
    SceneLoader loader{content, catalog};
    Renderer renderer{text, pictures, fonts};
    UnsupportedAds ads;
    RecordingBrowser browser;
    ModuleLoader modules{stage, "/nonexistent", "123.so", content};
    ShellSettings settings;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
};

// Screen changes between the main menu and a section screen, each followed by its frame.
void BM_ScreenChangeAndFrame(benchmark::State& state) {
    App app;
    app.visitAll();
    const int screen = static_cast<int>(state.range(0));
    for (auto _ : state) {
        app.stage.root()->goToPage(screen);
        app.frame();
        app.stage.root()->goToPage(2);
        app.frame();
    }
    state.SetLabel("two changes and two frames per iteration");
}
BENCHMARK(BM_ScreenChangeAndFrame)->Arg(3)->Arg(10)->Arg(23)->Arg(26)->Arg(28)->Unit(benchmark::kMillisecond);

void BM_ExercisePageChangeAndFrame(benchmark::State& state) {
    App app;
    app.visitAll();
    app.stage.root()->goToPage(10);
    PagedView& set = *app.stage.root()->findAs<PagedView>("call7");
    int page = 1;
    for (auto _ : state) {
        page = page % 37 + 1;
        set.goToPage(page);
        app.frame();
    }
}
BENCHMARK(BM_ExercisePageChangeAndFrame)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrameDrawsNothing(benchmark::State& state) {
    App app;
    app.stage.root()->goToPage(10);
    app.frame();
    std::int64_t drawn = 0;
    for (auto _ : state) {
        if (app.renderer.needsFrame(app.stage)) {
            app.frame();
            ++drawn;
        }
    }
    state.counters["frames drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_UnchangedFrameDrawsNothing);

}  // namespace
}  // namespace bodyguide

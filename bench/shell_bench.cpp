// The main view on its real content: a screen change with the next frame, and a frame when
// nothing changed (which must draw nothing).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "app/application.h"
#include "views/paged_view.h"

namespace bodyguide {
namespace {

ApplicationOptions benchOptions() {
    ApplicationOptions options;
    options.contentDir = BODYGUIDE_BUILT_CONTENT;
    options.moduleFolder = "/nonexistent";
    return options;
}

struct App {
    App() : application(benchOptions()), stage(application.stage()), renderer(application.renderer()) {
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

    Application application;
    Stage& stage;
    Renderer& renderer;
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
BENCHMARK(BM_ScreenChangeAndFrame)->Arg(3)->Arg(10)->Arg(23)->Arg(21)->Arg(26)->Arg(28)->Unit(benchmark::kMillisecond);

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

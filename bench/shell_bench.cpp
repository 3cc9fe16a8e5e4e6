// The main view on its real content: a screen change with the next frame, and a frame when
// nothing changed (which must draw nothing).
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "bench/bench_app.h"
#include "views/paged_view.h"

namespace bodyguide {
namespace {

// Enters every screen once, so that fonts are registered and pictures looked up.
void visitAll(BenchApp& app) {
    for (int s = 2; s <= 29; ++s) {
        app.stage().root()->goToPage(s);
        app.frame();
    }
}

// Screen changes between the main menu and a section screen, each followed by its frame.
void BM_ScreenChangeAndFrame(benchmark::State& state) {
    BenchApp app;
    visitAll(app);
    const int screen = static_cast<int>(state.range(0));
    for (auto _ : state) {
        app.stage().root()->goToPage(screen);
        app.frame();
        app.stage().root()->goToPage(2);
        app.frame();
    }
    state.SetLabel("two changes and two frames per iteration");
}
BENCHMARK(BM_ScreenChangeAndFrame)->Arg(3)->Arg(10)->Arg(23)->Arg(21)->Arg(26)->Arg(28)->Unit(benchmark::kMillisecond);

void BM_ExercisePageChangeAndFrame(benchmark::State& state) {
    BenchApp app;
    visitAll(app);
    app.stage().root()->goToPage(10);
    PagedView& set = *app.stage().root()->findAs<PagedView>("call7");
    int page = 1;
    for (auto _ : state) {
        page = page % 37 + 1;
        set.goToPage(page);
        app.frame();
    }
}
BENCHMARK(BM_ExercisePageChangeAndFrame)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrameDrawsNothing(benchmark::State& state) {
    BenchApp app;
    app.stage().root()->goToPage(10);
    app.frame();
    std::int64_t drawn = 0;
    for (auto _ : state) {
        if (app.app.renderer().needsFrame(app.stage())) {
            app.frame();
            ++drawn;
        }
    }
    state.counters["frames drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_UnchangedFrameDrawsNothing);

}  // namespace
}  // namespace bodyguide

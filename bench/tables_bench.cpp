// The tallest calorie table on the real content at 2x device scale: one drag move with its frame,
// entering its page to the first frame, against laying out and drawing the whole table cold.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "bench/bench_app.h"
#include "views/fields.h"
#include "views/paged_view.h"

namespace bodyguide {
namespace {

constexpr int tallest = 4;  // the page of the tallest table
constexpr double tableScale = 2;

struct Tables : BenchApp {
    Tables() : BenchApp("/nonexistent", tableScale) { app.main().goToPage(screen::calorieList); }
    DragPanel& panel() { return *app.main().findAs<DragPanel>("j3"); }
};

void DragFrame(benchmark::State& state) {
    Tables t;
    t.tap("sarat" + std::to_string(tallest));
    t.frame();
    DragPanel& panel = t.panel();
    const Point from{400, 300};
    t.app.input().press(0, from, 0);
    double y = 0, step = -7;
    for (auto _ : state) {
        if (y + step < -1850 || y + step > 0) step = -step;
        y += step;
        t.app.input().move(0, {from.x, from.y + y});
        t.frame();
    }
    benchmark::DoNotOptimize(panel.position());
}
BENCHMARK(DragFrame)->Name("Tables/DragFrame")->Unit(benchmark::kMillisecond);

void OpenTallest(benchmark::State& state) {
    Tables t;
    for (auto _ : state) {
        state.PauseTiming();
        t.app.main().goToPage(screen::calorieList);
        t.frame();
        t.app.engine().text.forgetSharedLayouts();
        state.ResumeTiming();
        t.tap("sarat" + std::to_string(tallest));
        t.frame();
    }
}
BENCHMARK(OpenTallest)->Name("Tables/OpenTallest")->Unit(benchmark::kMillisecond);

void FullDrawTallest(benchmark::State& state) {
    Tables t;
    t.tap("sarat" + std::to_string(tallest));
    const DataTable& table = *t.panel().spec().table;
    const double width = t.panel().width();
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width * tableScale),
                                                        static_cast<int>(table.height() * tableScale));
    for (auto _ : state) {
        state.PauseTiming();
        t.app.engine().text.forgetSharedLayouts();
        state.ResumeTiming();
        cairo_t* cr = cairo_create(whole);
        cairo_scale(cr, tableScale, tableScale);
        t.app.renderer().paintTableTile(cr, table, width, 0, table.height());
        cairo_destroy(cr);
    }
    cairo_surface_destroy(whole);
}
BENCHMARK(FullDrawTallest)->Name("Tables/FullDrawTallest")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodyguide

// The tallest calorie table on the real content at 2x device scale: one drag move with its frame,
// entering its page to the first frame, against laying out and drawing the whole table cold.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "app/application.h"
#include "views/fields.h"
#include "views/paged_view.h"

namespace bodyguide {
namespace {

constexpr int tallest = 4;  // the page of the tallest table
constexpr double scale = 2;

struct Tables {
    Tables() : app(options()) {
        for (int i = 0; i < 49; ++i) app.stage().tick();
        app.main().goToPage(screen::calorieList);
    }
    ~Tables() { cairo_surface_destroy(surface); }
    static ApplicationOptions options() {
        ApplicationOptions o;
        o.contentDir = BODYGUIDE_BUILT_CONTENT;
        o.moduleFolder = "/nonexistent";
        return o;
    }
    void frame() {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        app.renderer().draw(cr, app.stage());
        cairo_destroy(cr);
    }
    void tap(const std::string& name) {
        Node& node = *app.stage().find(name);
        app.stage().deliver(node, Event{.kind = EventKind::Tap, .source = &node});
    }
    DragPanel& panel() { return *app.main().findAs<DragPanel>("j3"); }

    Application app;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800 * 2, 480 * 2);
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
    cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width * scale),
                                                        static_cast<int>(table.height() * scale));
    for (auto _ : state) {
        state.PauseTiming();
        t.app.engine().text.forgetSharedLayouts();
        state.ResumeTiming();
        cairo_t* cr = cairo_create(whole);
        cairo_scale(cr, scale, scale);
        t.app.renderer().paintTableTile(cr, table, width, 0, table.height());
        cairo_destroy(cr);
    }
    cairo_surface_destroy(whole);
}
BENCHMARK(FullDrawTallest)->Name("Tables/FullDrawTallest")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodyguide

// Figures: drawing a page's figure the first time, and a page change on a set of figure pages
// against the same change on the same pages drawn as placeholders, in the same run.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>

#include "exercises/exercise_set.h"
#include "figures/figure_record.h"
#include "platform/engine.h"
#include "platform/figure_painter.h"
#include "views/paged_view.h"

namespace bodyguide {
namespace {

// The neck set's records, as its file gives them.
const nlohmann::json& neckPictures() {
    static const nlohmann::json pictures = JsonReader::parseFile(std::string(BODYGUIDE_BUILT_CONTENT) + "/exercises/call1.json")["pictures"];
    return pictures;
}

std::vector<std::shared_ptr<const figures::FigureRecord>> neckRecords(Engine& engine) {
    nlohmann::json json = JsonReader::parseFile(std::string(BODYGUIDE_BUILT_CONTENT) + "/exercises/call1.json");
    JsonReader reader(json, "call1.json");
    std::vector<std::shared_ptr<const figures::FigureRecord>> out;
    const auto set = loadExerciseSet(reader, engine.loader);
    for (const auto& object : set->objects)
        if (auto* p = dynamic_cast<const PictureSpec*>(object.get())) out.push_back(p->face.figure);
    return out;
}

void BM_FiguresFirstDraw(benchmark::State& state) {
    Engine engine(BODYGUIDE_BUILT_CONTENT, 30);
    const auto records = neckRecords(engine);
    std::size_t i = 0;
    for (auto _ : state) {
        FigurePainter painter;
        benchmark::DoNotOptimize(painter.surface(records[i++ % records.size()], 236, 350, 2));
    }
}
BENCHMARK(BM_FiguresFirstDraw)->Name("Figures/FirstDraw")->Unit(benchmark::kMicrosecond);

// Nine pages, one picture each, in the exercise page's box: with the neck set's records or without.
std::string scene(bool figures) {
    nlohmann::json objects = nlohmann::json::array();
    for (const nlohmann::json& p : neckPictures()) {
        nlohmann::json picture{{"kind", "picture"}, {"pages", p["page"]}, {"x", 12}, {"y", 62}, {"width", 236}, {"height", 350},
                               {"file", "exercises/none.png"}, {"caption", p["caption"]}};
        if (figures) picture["figure"] = p["figure"];
        objects.push_back(picture);
    }
    return nlohmann::json{{"pageCount", neckPictures().size()}, {"objects", objects}}.dump();
}

struct PageRun {
    explicit PageRun(bool figures) : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1600, 960)) {
        engine->stage.start(engine->loader.loadText(scene(figures), "figures.json"));
        frame();
    }
    ~PageRun() { cairo_surface_destroy(surface); }
    void frame() {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 2, 2);
        engine->renderer.draw(cr, engine->stage);
        cairo_destroy(cr);
    }
    void turn() {
        PagedView& root = *engine->stage.root();
        root.goToPage(root.currentPage() % root.pageCount() + 1);
        frame();
    }
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(BODYGUIDE_BUILT_CONTENT, 30);
    cairo_surface_t* surface;
};

// Arg 0: placeholders; 1: figures already drawn once; 2: figures never drawn before (a fresh
// engine, outside the timing, for every round of the nine pages); 3: as 2, with the spare time
// between frames (outside the timing) in which the renderer draws the next page's figure ahead;
// 4: placeholders never shown before (a fresh engine for every round), the reference for 2 and 3.
void BM_FiguresPageChange(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const bool figures = mode != 0 && mode != 4;
    auto run = std::make_unique<PageRun>(figures);
    int turns = 0;
    for (auto _ : state) {
        if (mode >= 2 && turns++ % 8 == 0) {
            state.PauseTiming();
            run = std::make_unique<PageRun>(figures);
            state.ResumeTiming();
        }
        if (mode == 3) {
            state.PauseTiming();
            while (run->engine->renderer.drawAhead(run->engine->stage)) {
            }
            state.ResumeTiming();
        }
        run->turn();
    }
}
BENCHMARK(BM_FiguresPageChange)->Name("Figures/PageChange")->ArgName("figures")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bodyguide

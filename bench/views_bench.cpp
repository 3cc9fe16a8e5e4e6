// Scene-model benchmarks: page changes of a content view with its placed objects.
#include <benchmark/benchmark.h>

#include "views/font_catalog.h"
#include "views/paged_view.h"
#include "views/scene_loader.h"
#include "views/stage.h"

namespace bodyguide {
namespace {

struct NoFonts : FontService {
    bool isAvailable(const std::string&) override { return true; }
    void registerFont(const std::string&) override {}
};

void BM_PageChangeWithBlocks(benchmark::State& state) {
    FontCatalog catalog;
    catalog.add({"F", "Alpha", Weight::Normal, Weight::Normal, {"Amiri"}, {}});
    SceneLoader loader(".", catalog);
    std::string objects;
    for (int page = 1; page <= 37; ++page) {
        if (!objects.empty()) objects += ",";
        objects += R"({"kind": "picture", "pages": )" + std::to_string(page) +
                   R"(, "x": 0, "y": 0, "width": 300, "height": 300, "file": "p.png"},
                       {"kind": "text", "pages": )" + std::to_string(page) + R"(, "x": 300, "y": 0,
                        "block": {"width": 400, "height": 200, "paragraphs": [{"text": "نص", "family": "Alpha",
                        "size": 28, "weight": "normal", "colour": "#660099", "lineHeight": 100,
                        "align": "justify", "last": "end"}]}})";
    }
    ViewSpecPtr spec = loader.loadText(R"({"pageCount": 37, "fonts": ["F"], "objects": [)" + objects + "]}", "bench");
    NoFonts fonts;
    Stage stage(fonts);
    PagedView& view = stage.start(spec);
    int page = 1;
    for (auto _ : state) {
        page = page % 37 + 1;
        view.goToPage(page);
        benchmark::DoNotOptimize(view.currentPage());
    }
}
BENCHMARK(BM_PageChangeWithBlocks);

// Loading and starting a scene of N named buttons, near the content file cap at the largest N:
// the time should grow as N does (compare the two), not as its square.
void BM_LoadAndStartManyNamedObjects(benchmark::State& state) {
    FontCatalog catalog;
    std::string objects;
    for (int i = 0; i < state.range(0); ++i) {
        if (!objects.empty()) objects += ",";
        objects += R"({"kind": "button", "name": "b)" + std::to_string(i) +
                   R"(", "pages": 1, "x": 0, "y": 0, "width": 1, "height": 1, "face": {"icon": "next"}})";
    }
    const std::string scene = R"({"pageCount": 1, "objects": [)" + objects + "]}";
    NoFonts fonts;
    for (auto _ : state) {
        SceneLoader loader(".", catalog);
        Stage stage(fonts);
        benchmark::DoNotOptimize(stage.start(loader.loadText(scene, "bench")).currentPage());
    }
}
BENCHMARK(BM_LoadAndStartManyNamedObjects)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodyguide

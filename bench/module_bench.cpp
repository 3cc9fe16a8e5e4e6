// The home-exercise module through the host: its result taken to the first frame of its menu, and
// a page change of its longest set with the frame.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <thread>

#include "bench/bench_app.h"
#include "views/module_container.h"
#include "views/paged_view.h"

namespace bodyguide {
namespace {

struct Host : BenchApp {
    Host() : BenchApp(BODYGUIDE_MODULE_FOLDER) {}
};

void ShowMenu(benchmark::State& state) {
    Host host;
    for (auto _ : state) {
        state.PauseTiming();
        if (host.app.main().currentPage() == screen::homeExercises) host.tap("rttr1");  // unloads, as a user leaves
        host.frame();
        host.tap("mailn9");  // the file opens on the worker thread meanwhile
        std::this_thread::sleep_for(std::chrono::milliseconds(40));  // ample for the worker to finish
        state.ResumeTiming();
        host.app.modules().finishLoads();  // the result taken on the UI thread: the view built and started
        host.frame();
    }
}
BENCHMARK(ShowMenu)->Name("Module/ShowMenu")->Unit(benchmark::kMillisecond);

void SetPageChange(benchmark::State& state) {
    Host host;
    host.tap("mailn9");
    host.app.modules().finishLoads();
    host.tap("wwe7");
    host.frame();
    PagedView& set = *host.app.main().findAs<PagedView>("rtt7");
    int page = 1;
    for (auto _ : state) {
        page = page % set.pageCount() + 1;
        set.goToPage(page);
        host.frame();
    }
}
BENCHMARK(SetPageChange)->Name("Module/SetPageChangeAndFrame")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodyguide

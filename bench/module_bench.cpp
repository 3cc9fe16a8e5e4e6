// The home-exercise module through the host: its result taken to the first frame of its menu, a
// page change of its longest set with the frame, and the same page change with the set's figures
// against a copy of the module whose pictures have no records (placeholders), in one run.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "bench/bench_app.h"
#include "platform/module_loader.h"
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

// The module's abdominal set shown, from a module folder, and paged one page on with each frame.
struct AbdominalSet {
    explicit AbdominalSet(const std::string& moduleFolder) : host(moduleFolder) {
        host.tap("mailn9");
        host.app.modules().finishLoads();
        host.tap("wwe7");
        host.frame();
        set = host.app.main().findAs<PagedView>("rtt7");
    }
    void nextPage() {
        page = page % set->pageCount() + 1;
        set->goToPage(page);
        host.frame();
    }
    BenchApp host;
    PagedView* set = nullptr;
    int page = 1;
};

void SetPageChange(benchmark::State& state) {
    AbdominalSet shown(BODYGUIDE_MODULE_FOLDER);
    for (auto _ : state) shown.nextPage();
}
BENCHMARK(SetPageChange)->Name("Module/SetPageChangeAndFrame")->Unit(benchmark::kMillisecond);

// A copy of the module file and its package beside it in a folder of its own, the sets' figure
// records taken out: every picture is a placeholder card.
std::string moduleWithoutFigures() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "bodyguide-bench-placeholders";
    const fs::path from = fs::path(BODYGUIDE_MODULE_FOLDER);
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path package = fs::path(modulePackageFolder(folder.string(), BODYGUIDE_MODULE_FILE));
    fs::copy_file(from / BODYGUIDE_MODULE_FILE, folder / BODYGUIDE_MODULE_FILE);
    fs::copy(modulePackageFolder(from.string(), BODYGUIDE_MODULE_FILE), package, fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(package)) {
        if (entry.path().filename().string().rfind("rtt", 0) != 0) continue;
        std::ifstream in(entry.path());
        nlohmann::json set = nlohmann::json::parse(in);
        in.close();
        for (auto& picture : set["pictures"]) picture.erase("figure");
        std::ofstream(entry.path(), std::ios::trunc) << set.dump();
    }
    return folder.string();
}

// Arg 0: the abdominal set's pages as placeholders; 1: with their figures, the spare time between
// changes (outside the timing) drawing the figures of the pages beside the one shown, as the
// window's idle ticks do.
void SetPageChangeWithFigures(benchmark::State& state) {
    const bool figures = state.range(0) == 1;
    static const std::string placeholders = moduleWithoutFigures();
    AbdominalSet shown(figures ? BODYGUIDE_MODULE_FOLDER : placeholders);
    for (auto _ : state) {
        shown.nextPage();
        state.PauseTiming();
        while (shown.host.app.renderer().drawAhead(shown.host.stage())) {
        }
        state.ResumeTiming();
    }
}
BENCHMARK(SetPageChangeWithFigures)->Name("Module/SetPageChange")->ArgName("figures")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bodyguide

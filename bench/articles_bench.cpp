// The article reader on the real content: opening the longest article (entry tap to its first
// frame), a scroll step (touch-begin to the frame), against laying the same article out whole.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "bench/bench_app.h"
#include "views/fields.h"
#include "views/paged_view.h"

namespace bodyguide {
namespace {

constexpr int longest = 7;  // the longest article: 10,168 characters in 65 paragraphs

struct Reader : BenchApp {
    // The articles screen entered afresh, its menu open on the page that holds the longest
    // article's entry, drawn, and no article laid out yet.
    void openMenu() {
        app.main().goToPage(screen::mainMenu);
        tap("mailn6");
        app.stage().tick();
        tap("ehm8");
        frame();
        app.engine().text.forgetSharedLayouts();
    }
    ScrollTextView& field() { return *app.main().findAs<ScrollTextView>("tg1"); }
};

void OpenLongest(benchmark::State& state) {
    Reader reader;
    for (auto _ : state) {
        state.PauseTiming();
        reader.openMenu();
        state.ResumeTiming();
        reader.tap("maalomat" + std::to_string(longest));
        reader.frame();
    }
}
BENCHMARK(OpenLongest)->Name("ArticleReader/OpenLongest")->Unit(benchmark::kMillisecond);

// Steps through the freshly opened article from its first line to its end, one touch-begin and
// frame per iteration, so the steps pay for laying out what they bring into view.
void ScrollStep(benchmark::State& state) {
    Reader reader;
    Point down;  // where a finger comes down on tagz2
    auto reopen = [&] {
        reader.openMenu();
        reader.tap("maalomat" + std::to_string(longest));
        reader.frame();
        down = *InputRouter::aimPoint(*reader.app.stage().find("tagz2"));
    };
    reopen();
    int steps = 0;
    for (auto _ : state) {
        const int before = reader.field().firstVisibleLine();
        reader.app.input().press(0, down, 0);  // the step happens as the finger goes down
        reader.frame();
        ++steps;
        // A finger comes down again only some ticks later: the spare time lays out ahead. At the
        // end (a step that moved nothing) the article opens afresh; the end is found by stepping,
        // not by asking for the last position, which would lay the whole text out.
        state.PauseTiming();
        reader.app.input().release(0, down, 0);
        if (reader.field().firstVisibleLine() == before) reopen();
        for (int tick = 0; tick < 3; ++tick) reader.app.engine().text.layOutAhead();
        state.ResumeTiming();
    }
    state.counters["steps"] = steps;
}
BENCHMARK(ScrollStep)->Name("ArticleReader/ScrollStep")->Unit(benchmark::kMillisecond);

void FullLayoutLongest(benchmark::State& state) {
    Reader reader;
    reader.openMenu();
    reader.tap("maalomat" + std::to_string(longest));
    const TextBlock block = reader.field().block();
    for (auto _ : state) {
        state.PauseTiming();
        reader.app.engine().text.forgetSharedLayouts();
        state.ResumeTiming();
        benchmark::DoNotOptimize(reader.app.engine().text.layout(block)->lineCount());
    }
}
BENCHMARK(FullLayoutLongest)->Name("ArticleReader/FullLayoutLongest")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodyguide

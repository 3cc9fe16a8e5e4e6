// The article reader on the real content: opening the longest article (entry tap to its first
// frame), with the spare time a menu on screen gives and with none, a scroll step (touch-begin to
// the frame), against laying the same article out whole.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "bench/bench_app.h"
#include "views/fields.h"
#include "views/paged_view.h"

namespace bodyguide {
namespace {

constexpr int longest = 7;  // the longest article: 10,168 characters in 65 paragraphs

struct Reader : BenchApp {
    // The articles screen entered afresh with no article laid out before, its menu open on the
    // page that holds the longest article's entry and drawn (over the first article); then
    // `spareMoments` turns of the window's loop with nothing to do (it has one a display tick),
    // in which the program lays out ahead.
    void openMenu(int spareMoments = 0) {
        app.main().goToPage(screen::mainMenu);
        app.engine().text.forgetSharedLayouts();
        tap("mailn6");
        app.stage().tick();
        tap("ehm8");
        frame();
        for (int i = 0; i < spareMoments; ++i) app.engine().useSpareTime();
    }
    ScrollTextView& field() { return *app.main().findAs<ScrollTextView>("tg1"); }
};

// The tap comes a moment after the menu shows: 24 display ticks (0.4 s at 60 Hz), time for the
// reader to lay out the first lines of each of its 24 articles ahead. `NoSpareTime`: the tap
// comes at once.
void openLongest(benchmark::State& state, int spareMoments) {
    Reader reader;
    for (auto _ : state) {
        state.PauseTiming();
        reader.openMenu(spareMoments);
        state.ResumeTiming();
        reader.tap("maalomat" + std::to_string(longest));
        reader.frame();
    }
}
void OpenLongest(benchmark::State& state) { openLongest(state, 24); }
void OpenLongestNoSpareTime(benchmark::State& state) { openLongest(state, 0); }
BENCHMARK(OpenLongest)->Name("ArticleReader/OpenLongest")->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLongestNoSpareTime)->Name("ArticleReader/OpenLongestNoSpareTime")->Unit(benchmark::kMillisecond);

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

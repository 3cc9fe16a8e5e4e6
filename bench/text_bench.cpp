// Text engine benchmarks: an article-sized Arabic block laid out, and drawn from its kept layout.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <any>

#include "platform/font_registry.h"
#include "platform/text_engine.h"

namespace bodyguide {
namespace {

// Sentences of about thirty words, as the article texts hold them.
const char* const sentences[] = {
    "يحتاج الجسم بعد التمرين الشاق إلى وقت كاف للراحة حتى تتعافى الألياف العضلية وتنمو، لذلك ينصح المدربون بترك يومين "
    "على الأقل بين تمرينين للعضلة نفسها مع النوم ثماني ساعات كل ليلة.",
    "البروتين هو المادة الأساسية التي تبني العضلات، ويحتاج الرياضي إلى ما بين غرام ونصف وغرامين لكل كيلوغرام من وزنه "
    "يوميا، موزعة على خمس وجبات أو ست وجبات صغيرة خلال اليوم.",
    "ابدأ كل تمرين بإحماء خفيف لمدة عشر دقائق على الدراجة أو جهاز المشي، ثم قم بمجموعتين خفيفتين من التمرين الأول "
    "قبل أن ترفع الوزن الذي تتدرب به فعلا.",
    "لا تحبس أنفاسك أثناء رفع الأثقال، بل أخرج الزفير عند رفع الوزن وخذ الشهيق عند إنزاله ببطء، فهذا يحمي ضغط الدم "
    "ويساعدك على التحكم في الحركة حتى آخر تكرار.",
    "شرب الماء بكميات كافية ضروري لكل من يمارس الرياضة، فالعضلة تتكون في معظمها من الماء، ونقص السوائل يضعف القوة "
    "ويبطئ الاستشفاء ويزيد خطر الإصابة بالشد العضلي.",
    "اختر وزنا تستطيع أن تؤدي به ثمانية تكرارات إلى اثني عشر تكرارا بأسلوب صحيح، وإذا صار التكرار الأخير سهلا فزد "
    "الوزن قليلا في الأسبوع التالي حتى تستمر العضلة في النمو.",
};

TextBlock article() {
    TextBlock block;
    block.width = 706.4;
    block.height = 384.05;
    for (int i = 0; i < 60; ++i)
        block.paragraphs.push_back(Paragraph{Align::Justify, LastLineAlign::End,
                                             {TextRun{sentences[i % 6], "ae_AlMohanad", 30, Weight::Normal, Colour{255, 255, 255}, 100}}});
    return block;
}

struct Engine {
    Engine() {
        for (const EmbeddedFont& font : catalog.fonts()) fonts.registerFont(font.resource);
    }
    std::string content = BODYGUIDE_BUILT_CONTENT;
    FontCatalog catalog = FontCatalog::load(content + "/fonts.json");
    FontRegistry fonts{catalog, content};
    TextEngine text{fonts, catalog};
};

Engine& engine() {
    static Engine e;
    return e;
}

// A block's first layout: every pass, across all of the harness's runs, lays out a text the
// engine has never seen (its last run ends in a number not used before), so no layout is shared.
void layoutUnseen(benchmark::State& state, TextBlock block) {
    static unsigned long serial = 0;
    engine().text.layout(block);  // fonts loaded once, as after the first screen
    std::string& tail = block.paragraphs.back().runs.back().text;
    const std::string stem = tail;
    for (auto _ : state) {
        tail = stem + " " + std::to_string(++serial);
        benchmark::DoNotOptimize(engine().text.layout(block)->lineCount());  // laid out whole, not lazily
    }
    state.counters["lines"] = engine().text.layout(block)->lineCount();
}

TextBlock label() {
    TextBlock block;
    block.width = 300;
    block.height = 45;
    block.paragraphs.push_back(Paragraph{Align::Justify, LastLineAlign::Center,
                                         {TextRun{"تمارين عضلات الصدر", "ae_AlMohanad", 30, Weight::Normal, Colour{255, 255, 255}, 100}}});
    return block;
}

void BM_LayoutArticle(benchmark::State& state) { layoutUnseen(state, article()); }
BENCHMARK(BM_LayoutArticle)->Unit(benchmark::kMillisecond);

void BM_LayoutLabel(benchmark::State& state) { layoutUnseen(state, label()); }
BENCHMARK(BM_LayoutLabel)->Unit(benchmark::kMicrosecond);

// A block laid out again, as when its screen is entered once more: the shared layout.
void BM_LayoutArticleAgain(benchmark::State& state) {
    TextBlock block = article();
    engine().text.layout(block);
    for (auto _ : state) benchmark::DoNotOptimize(engine().text.layout(block));
}
BENCHMARK(BM_LayoutArticleAgain)->Unit(benchmark::kMicrosecond);

// Drawing the kept layout into a stage-sized surface, from the top and scrolled by five lines.
void BM_DrawCachedArticle(benchmark::State& state) {
    auto layout = engine().text.layout(article());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
    cairo_t* cr = cairo_create(surface);
    auto firstLine = static_cast<int>(state.range(0));
    for (auto _ : state) {
        cairo_set_source_rgb(cr, 0.2, 0.1, 0.3);
        cairo_paint(cr);
        layout->draw(cr, 47, 48, firstLine);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_DrawCachedArticle)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// The same through the per-instance cache, as the renderer draws a block.
void BM_DrawThroughInstanceCache(benchmark::State& state) {
    TextBlock block = article();
    std::any cache;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 480);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        engine().text.draw(cr, block, 47, 48, cache, 1);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_DrawThroughInstanceCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bodyguide

// The text engine and the font registry, checked on rendered images: blocks built in code are
// drawn into image surfaces and their ink is measured.
#include <gtest/gtest.h>

#include <set>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/font_registry.h"
#include "platform/text_engine.h"
#include "tests/content_fault.h"
#include "views/content_error.h"

// Under LeakSanitizer: Pango loads fontconfig's default configuration once per process (FcInit),
// and fontconfig keeps a few hundred bytes of it to the end; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace bodyguide {
namespace {

constexpr Colour black{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};

struct Pixel {
    int r, g, b;
};

struct Box {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;  // right and bottom exclusive
    bool empty() const { return right < left; }
    double centreX() const { return (left + right) / 2; }
};

// A white image the tests draw into, in pixels of `scale` per stage unit.
class Image {
public:
    Image(int width, int height, double scale = 1) : scale_(scale) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cr_ = cairo_create(surface_);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
        cairo_scale(cr_, scale, scale);
    }
    ~Image() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    cairo_t* cr() { return cr_; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }

    Pixel at(int x, int y) {
        cairo_surface_flush(surface_);
        const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return {int(v >> 16 & 0xff), int(v >> 8 & 0xff), int(v & 0xff)};
    }

    // Bounds, in stage units, of the pixels that pass `is` within the rows [top, bottom) (stage units).
    Box inkWhere(const std::function<bool(Pixel)>& is, double top = -1e9, double bottom = 1e9) {
        Box box;
        int y0 = int(std::clamp(std::floor(top * scale_), 0.0, double(height())));
        int y1 = int(std::clamp(std::ceil(bottom * scale_), 0.0, double(height())));
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width(); ++x)
                if (is(at(x, y))) {
                    box.left = std::min(box.left, x / scale_);
                    box.right = std::max(box.right, (x + 1) / scale_);
                    box.top = std::min(box.top, y / scale_);
                    box.bottom = std::max(box.bottom, (y + 1) / scale_);
                }
        return box;
    }
    Box ink(double top = -1e9, double bottom = 1e9) {
        return inkWhere([](Pixel p) { return p.r + p.g + p.b < 3 * 255 - 60; }, top, bottom);
    }

    void writePng(const std::string& file) { cairo_surface_write_to_png(surface_, file.c_str()); }

private:
    double scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

bool isRed(Pixel p) { return p.r - p.b > 80 && p.r - p.g > 80; }
bool isBlue(Pixel p) { return p.b - p.r > 80 && p.b - p.g > 80; }

TextRun run(std::string text, std::string family = "Trebuchet MS", int size = 25, std::optional<Colour> colour = black,
            double lineHeight = 100) {
    return TextRun{std::move(text), std::move(family), size, Weight::Normal, colour, lineHeight};
}

TextBlock block(double width, double height, std::vector<Paragraph> paragraphs) {
    TextBlock b;
    b.width = width;
    b.height = height;
    b.paragraphs = std::move(paragraphs);
    return b;
}

const std::string arabicSentence =
    "يبدأ التمرين بالإحماء الجيد لمدة عشر دقائق ثم ترفع الوزن ببطء مع الحفاظ على استقامة الظهر "
    "وتنفس بعمق في كل تكرار حتى تنتهي المجموعة";

class TextEngineTest : public ::testing::Test {
protected:
    TextEngineTest() {
        for (const EmbeddedFont& font : catalog.fonts()) fonts.registerFont(font.resource);
    }

    // Draws `b` at (x, y) into a new image of the given size.
    std::unique_ptr<Image> render(const TextBlock& b, int width, int height, double x = 0, double y = 0, double scale = 1,
                                  int firstLine = 0) {
        auto image = std::make_unique<Image>(width, height, scale);
        engine.layout(b)->draw(image->cr(), x, y, firstLine);
        return image;
    }

    const std::string content = BODYGUIDE_BUILT_CONTENT;
    FontCatalog catalog = FontCatalog::load(content + "/fonts.json");
    FontRegistry fonts{catalog, content};
    TextEngine engine{fonts, catalog};
};

// ---- alignment and justification ----

struct AlignCase {
    const char* name;
    Align align;
    LastLineAlign last;
    bool otherLinesJustified;
    enum { Left, Centre, Right } where;  // of the last line
};

void PrintTo(const AlignCase& c, std::ostream* out) { *out << c.name; }

class ParagraphAlignment : public TextEngineTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(ParagraphAlignment, PlacesEveryLineAndTheLastAsTheRecordSays) {
    const AlignCase& c = GetParam();
    const double width = 406.4;
    // Line height 200 % keeps the lines' ink apart, so each line can be measured on its own.
    TextBlock b = block(width, 470, {Paragraph{c.align, c.last, {run(arabicSentence, "ae_AlMohanad", 28, black, 200)}}});
    auto layout = engine.layout(b);
    ASSERT_GE(layout->lineCount(), 3);
    auto image = render(b, 420, 480);
    for (int line = 0; line < layout->lineCount(); ++line) {
        Box ink = image->ink(layout->baseline(line) - 28, layout->baseline(line) + 14);
        ASSERT_FALSE(ink.empty()) << "line " << line;
        bool last = line == layout->lineCount() - 1;
        if (!last && c.otherLinesJustified) {
            EXPECT_NEAR(ink.left, 2, 2) << "line " << line;
            EXPECT_NEAR(ink.right, width - 2, 2) << "line " << line;
        } else if (!last || c.where == AlignCase::Centre) {
            EXPECT_NEAR(ink.centreX(), width / 2, 2) << "line " << line;
            if (!last) {
                EXPECT_GT(ink.left, 4) << "a centred line is not stretched";
            }
        }
        if (last) {
            EXPECT_GT(ink.right - ink.left, 20);
            EXPECT_LT(ink.right - ink.left, width - 60) << "the last line keeps its natural width";
            if (c.where == AlignCase::Left) {
                EXPECT_NEAR(ink.left, 2, 2);
            } else if (c.where == AlignCase::Right) {
                EXPECT_NEAR(ink.right, width - 2, 2);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextEngine, ParagraphAlignment,
                         ::testing::Values(AlignCase{"JustifyLastEnd", Align::Justify, LastLineAlign::End, true, AlignCase::Right},
                                           AlignCase{"JustifyLastCentre", Align::Justify, LastLineAlign::Center, true, AlignCase::Centre},
                                           AlignCase{"JustifyLastStart", Align::Justify, LastLineAlign::Start, true, AlignCase::Left},
                                           AlignCase{"CentreLastEnd", Align::Center, LastLineAlign::End, false, AlignCase::Centre}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OneLineCase {
    Align align;
    LastLineAlign last;
    double expectedCentre;  // of the ink, in a box 300 wide
};

TEST_F(TextEngineTest, AOneLineParagraphFollowsItsLastLineAlignmentOnlyWhenJustified) {
    const OneLineCase cases[] = {
        {Align::Justify, LastLineAlign::Center, 150},   // centred
        {Align::Justify, LastLineAlign::End, 0},        // at the right (checked below)
        {Align::Center, LastLineAlign::End, 150},       // every line centred, the last too
        {Align::End, LastLineAlign::Start, 0},          // at the right
    };
    for (const OneLineCase& c : cases) {
        auto image = render(block(300, 60, {Paragraph{c.align, c.last, {run("كتاب القوة", "ae_AlMohanad", 30)}}}), 300, 60);
        Box ink = image->ink();
        if (c.expectedCentre > 0)
            EXPECT_NEAR(ink.centreX(), c.expectedCentre, 1.5);
        else
            EXPECT_NEAR(ink.right, 298, 1.5);
    }
}

// ---- direction ----

TEST_F(TextEngineTest, ArabicWordsRunRightToLeftInsideALeftToRightParagraph) {
    // Two runs in one start-aligned paragraph: the first logical word red, the second blue.
    TextBlock b = block(400, 60, {Paragraph{Align::Start, LastLineAlign::Start,
                                            {run("القوة", "ae_AlMohanad", 30, red), run(" ", "ae_AlMohanad", 30, std::nullopt),
                                             run("والصحة", "ae_AlMohanad", 30, blue)}}});
    auto image = render(b, 400, 60);
    Box first = image->inkWhere(isRed), second = image->inkWhere(isBlue);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_GT(first.left, second.right) << "the first word stands right of the second";
    EXPECT_NEAR(second.left, 2, 2) << "start is the left edge, whatever the script";
}

TEST_F(TextEngineTest, LatinAndDigitsKeepTheirOrderBeforeArabic) {
    TextBlock b = block(500, 60, {Paragraph{Align::End, LastLineAlign::End,
                                            {run("BMI 25", "Times New Roman", 30, red), run(" مؤشر الكتلة", "ae_AlMohanad", 30, blue)}}});
    auto image = render(b, 500, 60);
    Box latin = image->inkWhere(isRed), arabic = image->inkWhere(isBlue);
    EXPECT_LT(latin.right, arabic.left) << "a left-to-right paragraph puts its first run at the left";
    EXPECT_NEAR(arabic.right, 498, 2) << "end is the right edge";
}

// ---- white space ----

TEST_F(TextEngineTest, SpacesAtTheEndsOfACentredLabelTakeUpRoom) {
    auto centre = [&](const std::string& text) {
        return render(block(300, 40, {Paragraph{Align::Center, LastLineAlign::End, {run(text)}}}), 300, 40)->ink().centreX();
    };
    auto left = [&](const std::string& text) {
        return render(block(300, 40, {Paragraph{Align::Start, LastLineAlign::Start, {run(text)}}}), 300, 40)->ink().left;
    };
    const double space = left(" Download") - left("Download");
    ASSERT_GT(space, 4);
    const double plain = centre("Download");
    struct Case {
        const char* text;
        double halfSpaces;  // expected shift of the ink, in half spaces
    } cases[] = {{"Download ", -1}, {" Download", 1}, {"Download  ", -2}, {"  Download", 2}, {" Download ", 0}};
    for (const Case& c : cases) EXPECT_NEAR(centre(c.text) - plain, c.halfSpaces * space / 2, 1.0) << '"' << c.text << '"';
    EXPECT_NEAR(left("Download    now") - left("Download now"), 0, 0.5);
    auto wide = [&](const std::string& text) {
        return render(block(300, 40, {Paragraph{Align::Start, LastLineAlign::Start, {run(text)}}}), 300, 40)->ink().right;
    };
    EXPECT_NEAR(wide("a    b") - wide("a b"), 3 * space, 1.0) << "repeated spaces are kept";
}

TEST_F(TextEngineTest, ATrailingSpaceRunWithoutColourCentresLikeAColouredSpace) {
    auto centre = [&](std::vector<TextRun> runs) {
        return render(block(300, 40, {Paragraph{Align::Justify, LastLineAlign::Center, std::move(runs)}}), 300, 40)->ink().centreX();
    };
    EXPECT_NEAR(centre({run("تحميل"), run(" ", "Trebuchet MS", 25, std::nullopt)}), centre({run("تحميل ")}), 0.5);
}

TEST_F(TextEngineTest, ARunWithoutColourShowsNothing) {
    auto image = render(block(300, 40, {Paragraph{Align::Start, LastLineAlign::Start, {run("hidden", "Trebuchet MS", 25, std::nullopt)}}}),
                        300, 40);
    EXPECT_TRUE(image->inkWhere([](Pixel p) { return p.r + p.g + p.b < 3 * 255; }).empty());
}

// ---- border and vertical alignment ----

TEST_F(TextEngineTest, TheBorderIsDrawnAlongTheBoxEdgesInItsColourAndWidth) {
    TextBlock b = block(100, 50, {Paragraph{Align::Start, LastLineAlign::Start, {run("")}}});
    b.border = Border{green, 2.5};
    auto image = render(b, 120, 70, 10, 10);
    struct Probe {
        int x, y;
        int coverage;  // of the pixel by the border: 2 whole, 1 half, 0 none
    } probes[] = {{10, 30, 2}, {11, 30, 2}, {12, 30, 1}, {13, 30, 0}, {9, 30, 0},       // left edge
                  {109, 30, 2}, {108, 30, 2}, {107, 30, 1}, {106, 30, 0}, {110, 30, 0},  // right edge
                  {50, 10, 2}, {50, 11, 2}, {50, 12, 1}, {50, 13, 0},                    // top edge
                  {50, 59, 2}, {50, 58, 2}, {50, 57, 1}, {50, 56, 0}, {50, 60, 0}};                   // bottom edge
    for (const Probe& p : probes) {
        Pixel px = image->at(p.x, p.y);
        EXPECT_EQ(px.g, 255) << p.x << "," << p.y;
        int expectedRed = p.coverage == 2 ? 0 : p.coverage == 1 ? 128 : 255;
        EXPECT_NEAR(px.r, expectedRed, 2) << p.x << "," << p.y;
        EXPECT_EQ(px.r, px.b);
    }
}

TEST_F(TextEngineTest, VerticalAlignmentPlacesTheLinesInTheBox) {
    const double height = 200;
    auto inkTop = [&](VerticalAlign align, double* content) {
        TextBlock b = block(300, height, {Paragraph{Align::Start, LastLineAlign::Start, {run("Hx", "Trebuchet MS", 25)}},
                                          Paragraph{Align::Start, LastLineAlign::Start, {run("Hx", "Trebuchet MS", 25)}}});
        b.verticalAlign = align;
        *content = engine.layout(b)->contentHeight();
        return render(b, 300, 200)->ink().top;
    };
    double content = 0;
    double top = inkTop(VerticalAlign::Top, &content);
    EXPECT_NEAR(content, 50, 1e-3) << "two lines at 100 % of size 25";
    const double room = height - 4 - content;
    EXPECT_NEAR(inkTop(VerticalAlign::Middle, &content) - top, room / 2, 1.0);
    EXPECT_NEAR(inkTop(VerticalAlign::Bottom, &content) - top, room, 1.0);
}

TEST_F(TextEngineTest, ContentTallerThanTheBoxStartsAtTheTopWhateverTheAlignment) {
    std::vector<Paragraph> paragraphs(6, Paragraph{Align::Start, LastLineAlign::Start, {run("Hx")}});
    TextBlock b = block(300, 60, paragraphs);
    double tops[2];
    for (VerticalAlign align : {VerticalAlign::Top, VerticalAlign::Bottom}) {
        b.verticalAlign = align;
        tops[align == VerticalAlign::Top ? 0 : 1] = render(b, 300, 60)->ink().top;
    }
    EXPECT_EQ(tops[0], tops[1]);
}

// ---- line height ----

struct LineHeightCase {
    const char* name;
    double percent;
    int size;
    bool wrapped;  // the lines of one wrapped paragraph, or two paragraphs
};

void PrintTo(const LineHeightCase& c, std::ostream* out) { *out << c.name; }

class LineHeight : public TextEngineTest, public ::testing::WithParamInterface<LineHeightCase> {};

TEST_P(LineHeight, SpacesBaselinesByThePercentageOfTheSize) {
    const LineHeightCase& c = GetParam();
    TextRun h = run("H", "Trebuchet MS", c.size, black, c.percent);
    std::vector<Paragraph> paragraphs;
    if (c.wrapped) {
        h.text = "H H H";
        paragraphs = {Paragraph{Align::Start, LastLineAlign::Start, {h}}};
    } else {
        paragraphs.assign(3, Paragraph{Align::Start, LastLineAlign::Start, {h}});
    }
    TextBlock b = block(c.size, 200, paragraphs);  // narrow: one "H" a line
    auto layout = engine.layout(b);
    ASSERT_EQ(layout->lineCount(), 3);
    const double step = c.size * c.percent / 100;
    for (int line = 1; line < 3; ++line) EXPECT_NEAR(layout->baseline(line) - layout->baseline(line - 1), step, 1.0 / 1024);
    EXPECT_NEAR(layout->contentHeight(), 3 * step, 3.0 / 1024);

    // On the image, drawn 8 times larger: the tops of the letters' ink lie `step` apart.
    const double scale = 8;
    auto image = render(b, int(c.size * scale), int(200 * scale), 0, 0, scale);
    std::vector<double> tops;
    for (int line = 0; line < 3; ++line)
        tops.push_back(image->ink(layout->baseline(line) - c.size * 0.8, layout->baseline(line) + 0.1).top);
    for (int line = 1; line < 3; ++line) EXPECT_NEAR(tops[line] - tops[line - 1], step, 1.5 / scale);
}

INSTANTIATE_TEST_SUITE_P(TextEngine, LineHeight,
                         ::testing::Values(LineHeightCase{"Percent80", 80, 30, false}, LineHeightCase{"Percent80Wrapped", 80, 30, true},
                                           LineHeightCase{"Percent163_333333", 163.333333, 17, false},
                                           LineHeightCase{"Percent163_333333Wrapped", 163.333333, 25, true},
                                           LineHeightCase{"Percent117_5", 117.5, 26, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextEngineTest, FractionalLineHeightsAreNotRounded) {
    auto step = [&](double percent) {
        TextRun h = run("H", "Trebuchet MS", 17, black, percent);
        auto layout = engine.layout(block(100, 200, std::vector<Paragraph>(2, Paragraph{Align::Start, LastLineAlign::Start, {h}})));
        return layout->baseline(1) - layout->baseline(0);
    };
    EXPECT_GT(std::abs(step(163.333333) - step(163)), 0.04);
    EXPECT_NEAR(step(163.333333), 17 * 1.63333333, 1.0 / 1024);
}

// ---- empty paragraphs ----

TEST_F(TextEngineTest, AnEmptyParagraphIsOneBlankLineOfItsRunsSizeAndLineHeight) {
    struct Case {
        int size;
        double percent;
    } cases[] = {{10, 100}, {30, 100}, {30, 120}};
    for (const Case& c : cases) {
        TextBlock b = block(300, 200, {Paragraph{Align::Justify, LastLineAlign::Center, {run("", "Sakkal Majalla", c.size, black, c.percent)}},
                                       Paragraph{Align::Justify, LastLineAlign::Center, {run("H", "Trebuchet MS", 30)}}});
        auto layout = engine.layout(b);
        ASSERT_EQ(layout->lineCount(), 2);
        EXPECT_NEAR(layout->lineTop(1) - layout->lineTop(0), c.size * c.percent / 100, 1e-3) << c.size << " " << c.percent;

        // Drawn, the letter stands lower by the blank line than it does alone (give or take where
        // the first baseline of each falls: 0.8 of its first line's size below the top).
        TextBlock alone = block(300, 200, {b.paragraphs[1]});
        double shift = render(b, 300, 200)->ink().top - render(alone, 300, 200)->ink().top;
        EXPECT_NEAR(shift, c.size * c.percent / 100, 0.2 * 30);
    }
}

TEST_F(TextEngineTest, AnEmptyResultFieldIsOneLineHigh) {
    TextBlock b = block(200, 50, {Paragraph{Align::Center, LastLineAlign::End, {run("", "Times New Roman", 30, green, 120)}}});
    auto layout = engine.layout(b);
    EXPECT_EQ(layout->lineCount(), 1);
    EXPECT_NEAR(layout->contentHeight(), 36, 1e-3);
    b.replaceText("24.5");
    EXPECT_NEAR(engine.layout(b)->contentHeight(), 36, 1e-3) << "the same line height once it holds text";
}

// ---- mixed runs ----

TEST_F(TextEngineTest, RunsOfDifferentFamiliesSizesAndColoursShareALine) {
    TextBlock b = block(500, 80, {Paragraph{Align::Justify, LastLineAlign::End,
                                            {run("الكرياتين ", "ae_AlMohanad", 30, red), TextRun{"250", "Sakkal Majalla", 30, Weight::Bold, blue, 100},
                                             run(" g", "Trebuchet MS", 18, red)}}});
    auto layout = engine.layout(b);
    EXPECT_EQ(layout->lineCount(), 1);
    auto image = render(b, 500, 80);
    Box number = image->inkWhere(isBlue), words = image->inkWhere(isRed);
    ASSERT_FALSE(number.empty());
    ASSERT_FALSE(words.empty());
    EXPECT_LT(number.top, layout->baseline(0));
    EXPECT_GT(number.bottom, layout->baseline(0) - 3) << "the digits sit on the shared baseline";
    EXPECT_NEAR(words.right, 498, 2);
}

// ---- clipping and scrolling ----

TEST_F(TextEngineTest, TextPastTheBoxIsClipped) {
    std::vector<Paragraph> paragraphs(8, Paragraph{Align::Justify, LastLineAlign::End, {run(arabicSentence, "ae_AlMohanad", 30)}});
    TextBlock b = block(100.5, 30.5, paragraphs);
    auto image = render(b, 200, 200, 20, 20);
    Box ink = image->ink();
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 20);
    EXPECT_GE(ink.top, 20);
    EXPECT_LE(ink.right, 121);
    EXPECT_LE(ink.bottom, 51);
}

TEST_F(TextEngineTest, AFirstLineDrawsFromThatLineAtTheTop) {
    TextBlock b = block(300, 62, {Paragraph{Align::Start, LastLineAlign::Start, {run("Hx", "Trebuchet MS", 25, red)}},
                                  Paragraph{Align::Start, LastLineAlign::Start, {run("Hx", "Trebuchet MS", 25, blue)}},
                                  Paragraph{Align::Start, LastLineAlign::Start, {run("Hx", "Trebuchet MS", 25, red)}}});
    b.verticalAlign = VerticalAlign::Bottom;
    double redTopUnscrolled = render(b, 300, 62)->inkWhere(isRed).top;
    auto scrolled = render(b, 300, 62, 0, 0, 1, 1);
    Box blueInk = scrolled->inkWhere(isBlue);
    EXPECT_NEAR(blueInk.top, redTopUnscrolled, 0.01) << "line 1 takes the place of line 0";
    EXPECT_GT(scrolled->inkWhere(isRed).top, blueInk.bottom) << "line 0 is not drawn";
}

// ---- caching and scale ----

TEST_F(TextEngineTest, TheInstanceCacheIsRedoneOnlyWhenTheRevisionChanges) {
    TextBlock b = block(300, 40, {Paragraph{Align::Start, LastLineAlign::Start, {run("Hx", "Trebuchet MS", 25, red)}}});
    std::any cache;
    auto drawn = [&](std::uint64_t revision) {
        Image image(300, 40);
        engine.draw(image.cr(), b, 0, 0, cache, revision);
        return std::make_pair(!image.inkWhere(isRed).empty(), !image.inkWhere(isBlue).empty());
    };
    EXPECT_EQ(drawn(1), std::make_pair(true, false));
    b.paragraphs[0].runs[0].colour = blue;
    EXPECT_EQ(drawn(1), std::make_pair(true, false)) << "same revision: the kept layout";
    EXPECT_EQ(drawn(2), std::make_pair(false, true));
}

TEST_F(TextEngineTest, BlocksOfTheSameContentShareALayoutAndAnyDifferenceMakesANewOne) {
    TextBlock base = block(300, 60, {Paragraph{Align::Justify, LastLineAlign::End, {run("Hx", "Trebuchet MS", 25, red)}}});
    TextBlock named = base;
    named.name = "f6";
    EXPECT_EQ(engine.layout(base), engine.layout(named)) << "the name does not change the layout";

    using Change = std::function<void(TextBlock&)>;
    const std::pair<const char*, Change> changes[] = {
        {"width", [](TextBlock& b) { b.width = 300.01; }},
        {"height", [](TextBlock& b) { b.height = 61; }},
        {"vertical alignment", [](TextBlock& b) { b.verticalAlign = VerticalAlign::Bottom; }},
        {"border", [](TextBlock& b) { b.border = Border{green, 2}; }},
        {"alignment", [](TextBlock& b) { b.paragraphs[0].align = Align::Center; }},
        {"last line", [](TextBlock& b) { b.paragraphs[0].lastLine = LastLineAlign::Start; }},
        {"text", [](TextBlock& b) { b.paragraphs[0].runs[0].text = "Hy"; }},
        {"family", [](TextBlock& b) { b.paragraphs[0].runs[0].family = "Fanan"; }},
        {"size", [](TextBlock& b) { b.paragraphs[0].runs[0].size = 26; }},
        {"weight", [](TextBlock& b) { b.paragraphs[0].runs[0].weight = Weight::Bold; }},
        {"colour", [](TextBlock& b) { b.paragraphs[0].runs[0].colour = blue; }},
        {"no colour", [](TextBlock& b) { b.paragraphs[0].runs[0].colour.reset(); }},
        {"line height", [](TextBlock& b) { b.paragraphs[0].runs[0].lineHeight = 100.000001; }},
        {"runs split", [](TextBlock& b) { b.paragraphs[0].runs = {run("H", "Trebuchet MS", 25, red), run("x", "Trebuchet MS", 25, red)}; }},
        {"paragraphs split", [](TextBlock& b) {
             b.paragraphs = {Paragraph{Align::Justify, LastLineAlign::End, {run("H", "Trebuchet MS", 25, red)}},
                             Paragraph{Align::Justify, LastLineAlign::End, {run("x", "Trebuchet MS", 25, red)}}};
         }},
    };
    auto shared = engine.layout(base);
    for (const auto& [what, change] : changes) {
        TextBlock changed = base;
        change(changed);
        EXPECT_NE(engine.layout(changed), shared) << what;
    }
}

TEST_F(TextEngineTest, TheLayoutIsTheSameAtAnyDrawingScale) {
    TextBlock b = block(300, 100, {Paragraph{Align::Justify, LastLineAlign::End, {run(arabicSentence, "ae_AlMohanad", 26)}}});
    auto layout = engine.layout(b);
    Box one = render(b, 300, 100)->ink(), three = render(b, 900, 300, 0, 0, 3)->ink();
    EXPECT_NEAR(one.left, three.left, 1.0);
    EXPECT_NEAR(one.right, three.right, 1.0);
    EXPECT_NEAR(one.bottom, three.bottom, 1.0);
}

// ---- the font registry ----

TEST(FontRegistryTest, RegisteringAFontTwiceChangesNothing) {
    const std::string content = BODYGUIDE_BUILT_CONTENT;
    FontCatalog catalog = FontCatalog::load(content + "/fonts.json");
    FontRegistry fonts{catalog, content};
    TextEngine engine{fonts, catalog};
    ASSERT_TRUE(fonts.isAvailable("Font3_12"));
    fonts.registerFont("Font3_12");
    TextBlock b = block(300, 100, {Paragraph{Align::Justify, LastLineAlign::End, {run(arabicSentence, "ae_AlMohanad", 26)}}});
    auto before = engine.layout(b);
    auto files = fonts.registeredFiles();
    guint serial = pango_font_map_get_serial(fonts.fontMap());

    fonts.registerFont("Font3_12");
    fonts.registerFont("Font_13");
    files = fonts.registeredFiles();
    serial = pango_font_map_get_serial(fonts.fontMap());
    fonts.registerFont("Font_13");
    fonts.registerFont("Font_7");  // another resource of the same files
    EXPECT_EQ(fonts.registeredFiles(), files);
    EXPECT_EQ(pango_font_map_get_serial(fonts.fontMap()), serial) << "the font map was not disturbed";
    auto after = engine.layout(b);
    ASSERT_EQ(after->lineCount(), before->lineCount());
    for (int line = 0; line < after->lineCount(); ++line) EXPECT_EQ(after->baseline(line), before->baseline(line));
}

// A loaded module's font map joins the host's, its files found in the module's package; a
// resource the host has already keeps the host's files.
TEST(FontRegistryTest, AModulesFontsAreFoundInItsPackage) {
    const std::string content = BODYGUIDE_BUILT_CONTENT, package = BODYGUIDE_BUILT_MODULE_PACKAGE;
    FontCatalog catalog = FontCatalog::load(content + "/fonts.json");
    FontRegistry fonts{catalog, content};
    EXPECT_FALSE(fonts.isAvailable("Font_39"));
    fonts.addFonts(FontCatalog::load(package + "/fonts.json"), package);
    ASSERT_TRUE(fonts.isAvailable("Font_39"));
    fonts.registerFont("Font_39");
    EXPECT_EQ(fonts.registeredFiles(), (std::set<std::string>{package + "/fonts/ae_Nada.ttf", package + "/fonts/Amiri-Regular.ttf"}));

    FontCatalog clash;
    clash.add({"Font3_12", "ae_AlMohanad", Weight::Normal, Weight::Normal, {"Nada"}, {"fonts/Missing.ttf"}});
    fonts.addFonts(clash, "/nonexistent");
    EXPECT_TRUE(fonts.isAvailable("Font3_12"));
}

TEST(FontRegistryTest, OnlyTheRegisteredFontsAreEverListed) {
    const std::string content = BODYGUIDE_BUILT_CONTENT;
    FontCatalog catalog = FontCatalog::load(content + "/fonts.json");
    FontRegistry fonts{catalog, content};
    auto families = [&] {
        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(fonts.fontMap(), &list, &count);
        std::vector<std::string> names;
        // Pango always lists its generic aliases; they resolve to the registered fonts.
        const std::vector<std::string> generic{"Monospace", "Sans", "Serif", "System-ui"};
        for (int i = 0; i < count; ++i) {
            std::string name = pango_font_family_get_name(list[i]);
            if (std::find(generic.begin(), generic.end(), name) == generic.end()) names.push_back(name);
        }
        g_free(list);
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_TRUE(families().empty()) << "no system font";
    fonts.registerFont("Font3_12");
    EXPECT_EQ(families(), (std::vector<std::string>{"Amiri", "Nada"}));
    fonts.registerFont("Font_10");
    EXPECT_EQ(families(), (std::vector<std::string>{"Amiri", "DejaVu Sans", "Nada"}));
}

TEST(FontRegistryTest, AResourceIsAvailableOnlyWhenAllItsFilesExist) {
    FontCatalog catalog;
    catalog.add({"Good", "A", Weight::Normal, Weight::Normal, {"Amiri"}, {"fonts/Amiri-Regular.ttf"}});
    catalog.add({"Partial", "B", Weight::Normal, Weight::Normal, {"Amiri"}, {"fonts/Amiri-Regular.ttf", "fonts/Missing.ttf"}});
    catalog.add({"None", "C", Weight::Normal, Weight::Normal, {"Amiri"}, {}});
    FontRegistry fonts{catalog, BODYGUIDE_BUILT_CONTENT};
    EXPECT_TRUE(fonts.isAvailable("Good"));
    EXPECT_FALSE(fonts.isAvailable("Partial"));
    EXPECT_FALSE(fonts.isAvailable("None"));
    EXPECT_FALSE(fonts.isAvailable("Unknown"));
    fonts.registerFont("Unknown");  // nothing to do, and no harm
    EXPECT_TRUE(fonts.registeredFiles().empty());
}

TEST(FontRegistryTest, ALayoutMadeBeforeARegistrationIsRedoneByTheInstanceCache) {
    const std::string content = BODYGUIDE_BUILT_CONTENT;
    FontCatalog catalog = FontCatalog::load(content + "/fonts.json");
    FontRegistry fonts{catalog, content};
    TextEngine engine{fonts, catalog};
    TextBlock b = block(300, 60, {Paragraph{Align::Start, LastLineAlign::Start, {run("Hx", "Trebuchet MS", 25, red)}}});
    std::any cache;
    Image before(300, 60);
    engine.draw(before.cr(), b, 0, 0, cache, 0);  // no font yet: nothing to draw with
    fonts.registerFont("Font_10");
    Image after(300, 60);
    engine.draw(after.cr(), b, 0, 0, cache, 0);
    EXPECT_FALSE(after.inkWhere(isRed).empty());
}

// A content folder of this test's own, laid out as the build lays it out: a font map listing a
// good resource and one whose second file, fonts/Broken.ttf, starts as a sound copy of a font.
class FontFileFaultTest : public ::testing::Test {
protected:
    FontFileFaultTest() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder + "/fonts");
        std::filesystem::copy_file(amiri, folder + "/fonts/Amiri-Regular.ttf");
        std::filesystem::copy_file(amiri, broken);
        std::ofstream(folder + "/fonts.json") << R"({
          "packaged": [{"file": "fonts/Amiri-Regular.ttf", "from": "/usr/share/fonts/Amiri-Regular.ttf"},
                       {"file": "fonts/Broken.ttf", "from": "/usr/share/fonts/Broken.ttf"}],
          "fonts": [{"resource": "Good", "family": "A", "weight": "normal", "substitutes": ["Amiri"],
                     "files": ["fonts/Amiri-Regular.ttf"]},
                    {"resource": "Bad", "family": "B", "weight": "normal", "substitutes": ["Amiri"],
                     "files": ["fonts/Amiri-Regular.ttf", "fonts/Broken.ttf"]}]})";
    }
    ~FontFileFaultTest() override { std::filesystem::remove_all(folder); }

    const std::string amiri = std::string(BODYGUIDE_BUILT_CONTENT) + "/fonts/Amiri-Regular.ttf";
    // A folder of the test's own: tests run side by side.
    static std::string ownFolder() {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return (std::filesystem::path(::testing::TempDir()) / ("font-fault-" + test)).string();
    }

    const std::string folder = ownFolder();
    const std::string broken = folder + "/fonts/Broken.ttf";
    const std::string message = folder + "/fonts.json: /fonts/1/files/1: cannot read the font file " + broken;
};

TEST_F(FontFileFaultTest, AListedFileThatCannotBeReadAsAFontStopsTheStart) {
    const struct {
        const char* what;
        std::function<void(const std::string&)> breakFile;
    } cases[] = {
        {"missing", [](const std::string& f) { std::filesystem::remove(f); }},
        {"empty", [](const std::string& f) { std::ofstream(f, std::ios::trunc); }},
        {"not a font", [](const std::string& f) { std::ofstream(f, std::ios::trunc) << "no font here"; }},
        {"a folder", [](const std::string& f) {
             std::filesystem::remove(f);
             std::filesystem::create_directory(f);
         }},
    };
    EXPECT_EQ(contentFault([&] { Engine engine(folder, 30); }), "") << "sound files start";
    for (const auto& c : cases) {
        std::filesystem::remove_all(broken);
        std::filesystem::copy_file(amiri, broken);
        c.breakFile(broken);
        EXPECT_EQ(contentFault([&] { Engine engine(folder, 30); }), message) << c.what;
    }
}

TEST_F(FontFileFaultTest, AFileThatGoesAfterTheStartIsAContentErrorWhenAViewRegistersIt) {
    FontCatalog catalog = FontCatalog::load(folder + "/fonts.json");
    FontRegistry fonts{catalog, folder};
    ASSERT_EQ(contentFault([&] { fonts.checkFiles(); }), "");
    fonts.registerFont("Good");
    std::filesystem::remove(broken);
    EXPECT_EQ(contentFault([&] { fonts.registerFont("Bad"); }), message);
}

}  // namespace
}  // namespace bodyguide

namespace bodyguide {
namespace {

// The boxes of the content were sized for text whose first baseline sits 0.8 of its size below the
// top; a tall line height must not push the glyphs of a one-line label out of its short box.
TEST_F(TextEngineTest, AOneLineLabelWithATallLineHeightFitsItsShortBox) {
    struct Case {
        const char* family;
        int size;
        double percent, boxHeight;
    } cases[] = {{"ae_AlMohanad", 30, 163.333333, 37.25}, {"ae_AlMohanad", 30, 90, 38.85}, {"Sakkal Majalla", 30, 100, 40}};
    for (const Case& c : cases) {
        TextBlock b = block(190, 200, {Paragraph{Align::End, LastLineAlign::End, {run("عضلة الترابيس", c.family, c.size, black, c.percent)}}});
        Box ink = render(b, 190, 200)->ink();
        EXPECT_LE(ink.bottom, c.boxHeight) << c.family << " " << c.percent;
        EXPECT_GE(ink.top, TextBlock::innerMargin - 0.5) << c.family << " " << c.percent;
    }
}

}  // namespace
}  // namespace bodyguide

// Frames that repaint only what changed, on the real main view: after every step of a walk
// through the screens (page changes, taps, scroll steps, pressed faces, drags, typing), the frame
// kept on a surface and repainted from the marked regions must equal, pixel for pixel, the whole
// stage drawn afresh.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <random>
#include <sstream>

#include "tests/shell/shell_fixture.h"

namespace bodyguide {
namespace {

// A window's drawable area: its size gives the scale and the letterbox offset, as in the window.
struct Drawable {
    int width, height;
};

class KeptFrame : public testing::ShellFixture, public ::testing::WithParamInterface<Drawable> {
protected:
    KeptFrame()
        : kept(cairo_image_surface_create(CAIRO_FORMAT_RGB24, GetParam().width, GetParam().height)),
          fresh(cairo_image_surface_create(CAIRO_FORMAT_RGB24, GetParam().width, GetParam().height)) {}
    ~KeptFrame() override {
        cairo_surface_destroy(kept);
        cairo_surface_destroy(fresh);
    }

    cairo_t* placed(cairo_surface_t* surface) {
        cairo_t* cr = cairo_create(surface);
        const double scale = std::min(GetParam().width / Stage::width, GetParam().height / Stage::height);
        cairo_translate(cr, (GetParam().width - Stage::width * scale) / 2, (GetParam().height - Stage::height * scale) / 2);
        cairo_scale(cr, scale, scale);
        return cr;
    }
    static void letterbox(cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.12, 0.10, 0.16);
        cairo_paint(cr);
    }

    // The kept frame brought up to date, against the whole stage drawn on a fresh surface.
    void expectSameFrame(const std::string& step) {
        cairo_t* cr = placed(kept);
        app.renderer().draw(cr, stage, false, letterbox);
        cairo_destroy(cr);
        cr = placed(fresh);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        letterbox(cr);
        cairo_restore(cr);
        app.renderer().drawWhole(cr, stage);
        cairo_destroy(cr);
        cairo_surface_flush(kept);
        cairo_surface_flush(fresh);
        const int stride = cairo_image_surface_get_stride(kept);
        const unsigned char* a = cairo_image_surface_get_data(kept);
        const unsigned char* b = cairo_image_surface_get_data(fresh);
        for (int y = 0; y < GetParam().height; ++y) {
            // xRGB: the unused byte of each pixel is not compared.
            for (int x = 0; x < GetParam().width; ++x) {
                const auto* p = a + y * stride + x * 4;
                const auto* q = b + y * stride + x * 4;
                if (std::memcmp(p, q, 3) != 0) {
                    ADD_FAILURE() << "after \"" << step << "\" on screen " << screen() << ": pixel " << x << "," << y
                                  << " differs from the whole frame";
                    return;
                }
            }
        }
    }

    void step(const std::string& line) {
        std::istringstream in(line + "\n");
        std::ostringstream out, errors;
        app.driver().run(in, out, errors);  // a line that names a control not shown changes nothing
        expectSameFrame(line);
    }

    cairo_surface_t* kept;
    cairo_surface_t* fresh;
};

TEST_P(KeptFrame, NamedStepsRepaintWhatTheyChange) {
    const char* const steps[] = {
        "tick 49",     "tap mailn6",   "tick",        "tap ehm8",     "tick 3",      "tap maalomat7", "tick 3",
        "down tagz2",  "up tagz2",     "tick",        "down tagz2",   "up tagz2",    "down tagz1",    "up tagz1",
        "tick 3",      "tap tagz3",    "tick 5",      "tap back19",   "tick 3",      "tap mailn8",    "tick 3",
        "tap sarat4",  "tick 3",       "down 400 300", "move 400 250", "move 400 120", "move 400 -400", "up 400 -400",
        "drag j3 0 700", "down back64", "up back64",  "tick 3",       "tap back63",  "tick 3",        "tap mailn7",
        "tick 3",      "tap adwat1",   "tick 3",      "type adwa1 80", "type adwa2 180", "type adwa3 30", "tap adwa5",
        "tap adwa7",   "tick 3",       "tap back61",  "tick 3",       "tap back60",  "tick 3",        "tap mailn3",
        "tick 3",      "tap gad1",     "tick 5",      "drag j1 0 -300", "tick 3",    "tap back42",    "tick 5",
        "tap back41",  "tick 3",       "tap mailn2",  "tick 3",       "tap b7",      "tick 3",        "tap nextt7",
        "tap next7",   "tick",         "tap next7",   "tap prv7",     "tick 3",      "tap back8",     "tick 3",
    };
    for (const char* line : steps) step(line);
}

// Taps, touches and drags at random points of the stage, ticks between them.
TEST_P(KeptFrame, RandomTouchesRepaintWhatTheyChange) {
    step("tick 49");
    std::mt19937 random(26);
    std::uniform_int_distribution<int> x(0, 799), y(0, 479), kind(0, 9);
    for (int i = 0; i < 300 && !HasFailure(); ++i) {
        const std::string at = std::to_string(x(random)) + " " + std::to_string(y(random));
        switch (kind(random)) {
            case 0: step("down " + at); break;
            case 1: step("move " + at); break;
            case 2: step("up " + at); break;
            case 3: step("tick 4"); break;
            default: step("tap " + at); step("tick"); break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drawables, KeptFrame,
                         ::testing::Values(Drawable{800, 480}, Drawable{1200, 720}, Drawable{1201, 723}, Drawable{1000, 480}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace bodyguide

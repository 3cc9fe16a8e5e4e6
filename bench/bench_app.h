// The real application for benchmarks: its main view past the splash, and a surface of the
// stage's size (times a device scale) to draw frames on, as the window does.
#pragma once

#include <cairo.h>

#include <stdexcept>
#include <string>

#include "app/application.h"
#include "views/paged_view.h"

namespace bodyguide {

struct BenchApp {
    explicit BenchApp(const std::string& moduleFolder = "/nonexistent", double scale = 1)
        : app(options(moduleFolder)),
          scale(scale),
          surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(800 * scale), static_cast<int>(480 * scale))) {
        for (int i = 0; i < 49; ++i) app.stage().tick();
    }
    ~BenchApp() { cairo_surface_destroy(surface); }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    static ApplicationOptions options(const std::string& moduleFolder) {
        ApplicationOptions o;
        o.contentDir = BODYGUIDE_BUILT_CONTENT;
        o.moduleFolder = moduleFolder;
        return o;
    }
    void frame() {
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        app.renderer().draw(cr, app.stage());  // repaints what changed, as the window does
        cairo_destroy(cr);
    }
    // A finger's tap aimed at the named control, through hit-testing; one that misses stops the run.
    void tap(const std::string& name) {
        Node* node = app.stage().find(name);
        if (!node) throw std::runtime_error("no control named " + name + " is shown");
        if (std::string missed = app.input().tapAimedAt(*node, 0); !missed.empty()) throw std::runtime_error(missed);
    }
    Stage& stage() { return app.stage(); }

    Application app;
    double scale;
    cairo_surface_t* surface;
};

}  // namespace bodyguide

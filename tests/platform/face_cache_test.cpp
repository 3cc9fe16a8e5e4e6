// The kept faces: a face drawn again is copied only over the pixels it was first drawn on, and
// the frame is then the one its vectors draw, pixel for pixel.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include "platform/face_cache.h"
#include "platform/icons.h"

namespace bodyguide {
namespace {

struct Canvas {
    Canvas() : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 120, 80)), cr(cairo_create(surface)) {
        cairo_translate(cr, 0.5, 0.25);  // the stage at a fraction of a device pixel, as letterboxing places it
        cairo_scale(cr, 1.5, 1.5);
    }
    ~Canvas() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void fill(double grey) {
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_paint(cr);
    }
    bool same(Canvas& other) {
        cairo_surface_flush(surface);
        cairo_surface_flush(other.surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                if (std::memcmp(cairo_image_surface_get_data(surface) + y * stride + x * 4,
                                cairo_image_surface_get_data(other.surface) + y * stride + x * 4, 3) != 0)
                    return false;
        return true;
    }
    cairo_surface_t* surface;
    cairo_t* cr;
};

TEST(FaceCache, CopiesOnlyOverThePixelsItWasDrawnOn) {
    const Rect box{10.3, 5.1, 40, 40};
    const cairo_rectangle_int_t all{0, 0, 120, 80};
    cairo_region_t* drawable = cairo_region_create_rectangle(&all);
    auto icon = [&](cairo_t* cr) { drawIcon(cr, "next", box.x, box.y, box.width, box.height, false); };
    FaceCache faces;
    for (double grey : {1.0, 1.0, 0.2, 1.0}) {
        Canvas kept, vectors;
        kept.fill(grey);
        vectors.fill(grey);
        faces.draw(kept.cr, "next", box, 1, drawable, all, icon);
        icon(vectors.cr);
        EXPECT_TRUE(kept.same(vectors)) << "over grey " << grey;
    }
    EXPECT_GT(faces.bytes(), 0u);
    cairo_region_destroy(drawable);
}

TEST(FaceCache, AFaceReachingOutsideTheClipIsDrawnInVectors) {
    const Rect box{10, 5, 40, 40};
    const cairo_rectangle_int_t all{0, 0, 120, 80}, part{0, 0, 40, 80};
    cairo_region_t* drawable = cairo_region_create_rectangle(&part);
    FaceCache faces;
    Canvas canvas;
    canvas.fill(1);
    faces.draw(canvas.cr, "next", box, 1, drawable, all, [](cairo_t*) {});
    EXPECT_EQ(faces.bytes(), 0u);
    cairo_region_destroy(drawable);
}

}  // namespace
}  // namespace bodyguide

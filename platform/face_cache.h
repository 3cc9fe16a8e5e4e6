// FaceCache: the faces of controls (icons, tiles) drawn once and then copied.
//
// A face is drawn in its vectors the first time, straight onto the frame; the device pixels it
// covers are kept, with what lay beneath them before it was drawn. When the same face (its key,
// which names what is drawn and its pressed state, its box size, the device scale and its place
// within a device pixel) is drawn again over the same pixels, the kept result is copied in: the
// frame is the one the vectors would have drawn, pixel for pixel. Kept faces are bounded in
// bytes, the least recently used going first.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "views/node.h"

namespace bodyguide {

class FaceCache {
public:
    // Draws the face `key` in `box` (user space of `cr`); `paint` draws it in vectors. Nothing it
    // draws may reach beyond `box` by more than `overhang`. `drawable` holds the device pixels
    // the frame may change now (the clip); a face reaching outside it is drawn in vectors, but
    // for what lies outside `shown`, which nothing reaches (the stage's pixels).
    void draw(cairo_t* cr, const std::string& key, const Rect& box, double overhang, const cairo_region_t* drawable,
              const cairo_rectangle_int_t& shown, const std::function<void(cairo_t*)>& paint);
    std::size_t bytes() const { return bytes_; }

private:
    struct Kept {
        std::string key;
        std::vector<std::uint32_t> beneath, drawn;
    };
    std::list<Kept> kept_;  // least recently used first
    std::unordered_map<std::string, std::list<Kept>::iterator> byKey_;
    std::size_t bytes_ = 0;
};

}  // namespace bodyguide

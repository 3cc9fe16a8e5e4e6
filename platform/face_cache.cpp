#include "platform/face_cache.h"

#include <cmath>
#include <cstring>

namespace bodyguide {

namespace {

constexpr std::size_t bytesLimit = 8 * 1024 * 1024;

template <typename T>
void appendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies the pixels of `r` out of an image surface, or into it.
void readPixels(cairo_surface_t* s, const cairo_rectangle_int_t& r, std::vector<std::uint32_t>& out) {
    out.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < r.height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)],
                    data + static_cast<std::ptrdiff_t>(r.y + y) * stride + r.x * 4, static_cast<std::size_t>(r.width) * 4);
}

void writePixels(cairo_surface_t* s, const cairo_rectangle_int_t& r, const std::vector<std::uint32_t>& in) {
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < r.height; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(r.y + y) * stride + r.x * 4,
                    &in[static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width)], static_cast<std::size_t>(r.width) * 4);
    cairo_surface_mark_dirty_rectangle(s, r.x, r.y, r.width, r.height);
}

bool fourBytesAPixel(cairo_surface_t* s) {
    if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
    const cairo_format_t f = cairo_image_surface_get_format(s);
    return f == CAIRO_FORMAT_RGB24 || f == CAIRO_FORMAT_ARGB32;
}

}  // namespace

void FaceCache::draw(cairo_t* cr, const std::string& key, const Rect& box, double overhang, const cairo_region_t* drawable,
                     const cairo_rectangle_int_t& shown, const std::function<void(cairo_t*)>& paint) {
    cairo_surface_t* target = cairo_get_target(cr);
    double x0 = box.x - overhang, y0 = box.y - overhang, x1 = box.x + box.width + overhang, y1 = box.y + box.height + overhang;
    cairo_user_to_device(cr, &x0, &y0);
    cairo_user_to_device(cr, &x1, &y1);
    const double left = std::floor(std::min(x0, x1)), top = std::floor(std::min(y0, y1));
    const int l = std::max(static_cast<int>(left), shown.x), t = std::max(static_cast<int>(top), shown.y);
    const int r = std::min(static_cast<int>(std::ceil(std::max(x0, x1))), shown.x + shown.width);
    const int b = std::min(static_cast<int>(std::ceil(std::max(y0, y1))), shown.y + shown.height);
    const cairo_rectangle_int_t pixels{l, t, r - l, b - t};
    if (!drawable || !fourBytesAPixel(target) || pixels.width <= 0 || pixels.height <= 0 ||
        cairo_region_contains_rectangle(drawable, &pixels) != CAIRO_REGION_OVERLAP_IN) {
        paint(cr);
        return;
    }
    // Where the box's origin falls within its device pixel: the same face drawn elsewhere with
    // the same fraction covers the same pixels the same way.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double ox = box.x, oy = box.y;
    cairo_user_to_device(cr, &ox, &oy);
    std::string full = key;
    for (double v : {box.width, box.height, m.xx, m.yy, m.xy, m.yx, ox - pixels.x, oy - pixels.y}) appendBytes(full, v);
    appendBytes(full, pixels.width);
    appendBytes(full, pixels.height);

    cairo_surface_flush(target);
    std::vector<std::uint32_t> beneath;
    readPixels(target, pixels, beneath);
    if (auto found = byKey_.find(full); found != byKey_.end()) {
        kept_.splice(kept_.end(), kept_, found->second);
        if (found->second->beneath == beneath) {
            writePixels(target, pixels, found->second->drawn);
            return;
        }
        bytes_ -= found->second->beneath.size() * 8;
        kept_.erase(found->second);
        byKey_.erase(found);
    }
    paint(cr);
    cairo_surface_flush(target);
    Kept kept{std::move(full), std::move(beneath), {}};
    readPixels(target, pixels, kept.drawn);
    bytes_ += kept.beneath.size() * 8;
    kept_.push_back(std::move(kept));
    byKey_.emplace(kept_.back().key, std::prev(kept_.end()));
    while (bytes_ > bytesLimit && kept_.size() > 1) {
        bytes_ -= kept_.front().beneath.size() * 8;
        byKey_.erase(kept_.front().key);
        kept_.pop_front();
    }
}

}  // namespace bodyguide

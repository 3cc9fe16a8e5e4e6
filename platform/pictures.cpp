#include "platform/pictures.h"

#include <cstring>

#include "views/content_error.h"
#include "views/content_file.h"

namespace bodyguide {

namespace {

// Decodes PNG bytes held in memory: the file was read by the content reader, which opens only
// regular files within the size cap.
cairo_surface_t* decodePng(const std::string& bytes) {
    struct Reader {
        const std::string& bytes;
        std::size_t at = 0;
    } reader{bytes};
    return cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto& r = *static_cast<Reader*>(closure);
            if (length > r.bytes.size() - r.at) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r.bytes.data() + r.at, length);
            r.at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
}

}  // namespace

PictureCache::PictureCache(std::string contentDir) : contentDir_(std::move(contentDir)) {}

PictureCache::~PictureCache() {
    for (auto& [file, surface] : pictures_)
        if (surface) cairo_surface_destroy(surface);
}

cairo_surface_t* PictureCache::get(const std::string& file) {
    auto it = pictures_.find(file);
    if (it != pictures_.end()) return it->second;
    cairo_surface_t* surface = nullptr;
    try {
        surface = decodePng(readContentFile(contentDir_ + "/" + file, bounds::maxPictureBytes));
    } catch (const ContentError&) {
        // absent, not a regular file, or too large: a placeholder
    }
    if (surface && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    pictures_[file] = surface;
    return surface;
}

}  // namespace bodyguide

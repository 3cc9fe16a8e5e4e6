#include "platform/pictures.h"

namespace bodyguide {

PictureCache::PictureCache(std::string contentDir) : contentDir_(std::move(contentDir)) {}

PictureCache::~PictureCache() {
    for (auto& [file, surface] : pictures_)
        if (surface) cairo_surface_destroy(surface);
}

cairo_surface_t* PictureCache::get(const std::string& file) {
    auto it = pictures_.find(file);
    if (it != pictures_.end()) return it->second;
    cairo_surface_t* surface = cairo_image_surface_create_from_png((contentDir_ + "/" + file).c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = nullptr;
    }
    pictures_[file] = surface;
    return surface;
}

}  // namespace bodyguide

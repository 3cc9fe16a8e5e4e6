// PictureCache: the content's PNG pictures, decoded once and shared for the whole run.
//
// A picture whose file is absent (no artwork is supplied for most of the content), is not a
// regular file or is larger than the pictures' size cap is not an error: the cache remembers that
// it is missing, and the renderer draws a placeholder card with the
// picture's caption in its place.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <string>

namespace bodyguide {

class PictureCache {
public:
    explicit PictureCache(std::string contentDir);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The decoded picture, or null when the file is absent, not a regular file or not a readable PNG.
    cairo_surface_t* get(const std::string& file);

private:
    std::string contentDir_;
    std::map<std::string, cairo_surface_t*> pictures_;  // null: known to be missing
};

}  // namespace bodyguide

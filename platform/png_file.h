// PNG file writing for shots: an xRGB image (Cairo's RGB24) as an 8-bit RGB PNG.
//
// A shot is written far more often than it is kept, so it is compressed at zlib's fastest level,
// in bands of rows on several threads at once: each band is a raw deflate stream that ends on a
// byte boundary, and the bands joined make the one zlib stream that the file's image data holds.
// The file is an ordinary PNG that any reader opens.
#pragma once

#include <cstdint>
#include <string>

namespace bodyguide {

// `pixels` holds `height` rows of `width` 32-bit xRGB pixels (native byte order), `stride` bytes
// apart. False when the file cannot be written whole.
bool writeRgbPng(const std::uint8_t* pixels, int width, int height, int stride, const std::string& file);

}  // namespace bodyguide

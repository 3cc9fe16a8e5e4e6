#include "platform/png_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace bodyguide {

namespace {

struct Band {
    int firstRow = 0, rows = 0;
    bool last = false;
    std::vector<std::uint8_t> compressed;
    uLong adler = 1;
    uLong rawLength = 0;
    bool ok = false;
};

// One band's rows as PNG scanlines (filter byte 0, then R, G, B per pixel), deflated raw a row at
// a time, so no copy of the band is ever held whole.
void compressBand(const std::uint8_t* pixels, int width, int stride, Band& band) {
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> scanline(rowBytes);
    band.rawLength = static_cast<uLong>(rowBytes * static_cast<std::size_t>(band.rows));
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    band.compressed.resize(deflateBound(&z, band.rawLength) + 16);
    z.next_out = band.compressed.data();
    z.avail_out = static_cast<uInt>(band.compressed.size());
    int result = Z_OK;
    for (int y = 0; y < band.rows && (result == Z_OK || result == Z_STREAM_END); ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(band.firstRow + y) * stride;
        std::uint8_t* out = scanline.data();
        *out++ = 0;
        for (int x = 0; x < width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, row + 4 * static_cast<std::size_t>(x), 4);
            *out++ = static_cast<std::uint8_t>(p >> 16);
            *out++ = static_cast<std::uint8_t>(p >> 8);
            *out++ = static_cast<std::uint8_t>(p);
        }
        band.adler = adler32(band.adler, scanline.data(), static_cast<uInt>(rowBytes));
        z.next_in = scanline.data();
        z.avail_in = static_cast<uInt>(rowBytes);
        // The last band ends the stream; the others end on a byte boundary so the next one follows.
        const bool lastRow = y == band.rows - 1;
        result = deflate(&z, !lastRow ? Z_NO_FLUSH : band.last ? Z_FINISH : Z_SYNC_FLUSH);
    }
    band.ok = (band.last ? result == Z_STREAM_END : result == Z_OK) && z.avail_in == 0;
    band.compressed.resize(z.total_out);
    deflateEnd(&z);
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk's length, type and data written, with its check over type and data.
bool writeChunk(std::FILE* file, const char* type, const std::vector<std::vector<std::uint8_t>*>& parts) {
    std::uint32_t length = 0;
    for (const auto* part : parts) length += static_cast<std::uint32_t>(part->size());
    std::vector<std::uint8_t> head;
    putBigEndian(head, length);
    head.insert(head.end(), type, type + 4);
    uLong crc = crc32(0, head.data() + 4, 4);
    bool ok = std::fwrite(head.data(), 1, head.size(), file) == head.size();
    for (const auto* part : parts) {
        if (part->empty()) continue;  // zlib reads a null buffer as a request for the initial value
        crc = crc32(crc, part->data(), static_cast<uInt>(part->size()));
        ok = ok && std::fwrite(part->data(), 1, part->size(), file) == part->size();
    }
    std::vector<std::uint8_t> tail;
    putBigEndian(tail, static_cast<std::uint32_t>(crc));
    return ok && std::fwrite(tail.data(), 1, tail.size(), file) == tail.size();
}

}  // namespace

bool writeRgbPng(const std::uint8_t* pixels, int width, int height, int stride, const std::string& file) {
    if (width <= 0 || height <= 0) return false;
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const int bandCount = std::clamp(height / 32, 1, threads);
    std::vector<Band> bands(static_cast<std::size_t>(bandCount));
    for (int i = 0; i < bandCount; ++i) {
        bands[static_cast<std::size_t>(i)].firstRow = height * i / bandCount;
        bands[static_cast<std::size_t>(i)].rows = height * (i + 1) / bandCount - height * i / bandCount;
        bands[static_cast<std::size_t>(i)].last = i == bandCount - 1;
    }
    std::vector<std::thread> workers;
    for (std::size_t i = 1; i < bands.size(); ++i)
        workers.emplace_back(compressBand, pixels, width, stride, std::ref(bands[i]));
    compressBand(pixels, width, stride, bands[0]);
    for (std::thread& t : workers) t.join();

    // The zlib stream: its header (deflate, 32 KB window, fastest), the bands, the Adler-32 of all.
    std::vector<std::uint8_t> zlibHead{0x78, 0x01}, zlibTail;
    uLong adler = bands[0].adler;
    for (std::size_t i = 1; i < bands.size(); ++i) adler = adler32_combine(adler, bands[i].adler, static_cast<z_off_t>(bands[i].rawLength));
    putBigEndian(zlibTail, static_cast<std::uint32_t>(adler));
    std::vector<std::vector<std::uint8_t>*> data{&zlibHead};
    for (Band& band : bands) {
        if (!band.ok) return false;
        data.push_back(&band.compressed);
    }
    data.push_back(&zlibTail);

    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filter set 0, no interlace
    std::vector<std::uint8_t> nothing;
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(signature, 1, sizeof signature, out) == sizeof signature;
    ok = ok && writeChunk(out, "IHDR", {&header}) && writeChunk(out, "IDAT", data) && writeChunk(out, "IEND", {&nothing});
    return std::fclose(out) == 0 && ok;
}

}  // namespace bodyguide

// Shot files: the banded writer's PNG reads back, through an ordinary PNG reader, as exactly the
// pixels it was given, whatever the size (one band or many, rows that do not divide evenly) and
// however wide the rows are laid out in memory.
#include "platform/png_file.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace bodyguide {
namespace {

struct Size {
    int width, height, stridePixels;
};

class PngFile : public ::testing::TestWithParam<Size> {};

// A pattern that differs in every channel of every pixel, so a swapped channel, a shifted row or
// a lost band shows.
std::uint32_t pixelAt(int x, int y) {
    return static_cast<std::uint32_t>(((x * 7 + y * 13) & 0xff) << 16 | ((x * 31 ^ y * 3) & 0xff) << 8 | ((x + y * 101) & 0xff));
}

TEST_P(PngFile, ReadsBackAsThePixelsGiven) {
    const Size size = GetParam();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.stridePixels) * static_cast<std::size_t>(size.height), 0xdeadbeef);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) pixels[static_cast<std::size_t>(y * size.stridePixels + x)] = pixelAt(x, y);
    // One file per size: the cases may run at once in separate processes.
    const std::string file = ::testing::TempDir() + "/png-file-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
    ASSERT_TRUE(writeRgbPng(reinterpret_cast<const std::uint8_t*>(pixels.data()), size.width, size.height, size.stridePixels * 4, file));

    cairo_surface_t* read = cairo_image_surface_create_from_png(file.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(read), size.width);
    ASSERT_EQ(cairo_image_surface_get_height(read), size.height);
    const std::uint8_t* data = cairo_image_surface_get_data(read);
    const int stride = cairo_image_surface_get_stride(read);
    int wrong = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            std::uint32_t p;
            std::memcpy(&p, data + y * stride + 4 * x, 4);
            if ((p & 0xffffff) != pixelAt(x, y)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    cairo_surface_destroy(read);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PngFile,
                         ::testing::Values(Size{1, 1, 1}, Size{3, 2, 5}, Size{800, 480, 800}, Size{17, 1001, 20}, Size{2400, 1440, 2400}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(PngFileErrors, AFileThatCannotBeWrittenOrAnEmptyImageIsAFailure) {
    const std::uint32_t pixel = 0;
    EXPECT_FALSE(writeRgbPng(reinterpret_cast<const std::uint8_t*>(&pixel), 1, 1, 4, "/nonexistent-folder/x.png"));
    EXPECT_FALSE(writeRgbPng(reinterpret_cast<const std::uint8_t*>(&pixel), 0, 1, 4, ::testing::TempDir() + "/empty.png"));
}

}  // namespace
}  // namespace bodyguide

// The picture cache: a PNG file is decoded; what is absent, not a regular file or not a PNG is
// a placeholder, and reading it never blocks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

#include "platform/pictures.h"

namespace bodyguide {
namespace {

TEST(PictureCache, OnlyARegularPngFileIsDecoded) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / ("picture-kinds-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "folder.png");
    cairo_surface_t* square = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 4, 4);
    ASSERT_EQ(cairo_surface_write_to_png(square, (folder / "square.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(square);
    ASSERT_EQ(mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.png");
    std::ofstream(folder / "text.png") << "not a picture";

    PictureCache pictures(folder.string());
    auto decoded = [&](const char* file) {
        auto get = std::async(std::launch::async, [&pictures, file] { return pictures.get(file) != nullptr; });
        if (get.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Unblock a reader stuck on the FIFO: a writer that comes and goes gives it an end.
            close(open((folder / "fifo.png").c_str(), O_WRONLY | O_NONBLOCK));
            ADD_FAILURE() << file << ": the read did not return";
        }
        return get.get();
    };
    EXPECT_TRUE(decoded("square.png"));
    for (const char* placeholder : {"missing.png", "folder.png", "fifo.png", "zero.png", "text.png"})
        EXPECT_FALSE(decoded(placeholder)) << placeholder;
    fs::remove_all(folder);
}

}  // namespace
}  // namespace bodyguide

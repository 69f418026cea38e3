// PNG output: what WritePng writes decodes back to the very pixels it was given.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/backends/glfw/PngFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace {

namespace fs = std::filesystem;

// Writes generated RGBA pictures with WritePng and reads them back with stb_image, so the pixels
// are checked by a decoder separate from the writer. Picture supplies the input, either smooth or
// with noise in blue and alpha. The cases overwrite one file, which is removed at the end.
std::vector<std::uint8_t> Picture(int width, int height, bool noisy) {
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The ramp starts at 0 and stays below 255: at width 64 the last column gets 63 × 255
            // / 64 = 251.
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = noisy ? static_cast<std::uint8_t>(random()) : 90;
            // Varying alpha shows that the writer keeps the fourth channel and leaves the colours
            // unscaled by it.
            p[3] = noisy ? static_cast<std::uint8_t>(random()) : 255;
        }
    return rgba;
}

TEST(PngFileTest, WrittenPicturesDecodeToTheSamePixels) {
    const fs::path png = fs::temp_directory_path() / ("lumora-png-" + std::to_string(getpid()) + ".png");
    struct Case {
        int width, height;
        bool noisy;
    };
    for (const Case c : {Case{1, 1, false}, Case{64, 48, false}, Case{97, 31, true}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.noisy ? " noisy" : " smooth"));
        const std::vector<std::uint8_t> rgba = Picture(c.width, c.height, c.noisy);
        ASSERT_TRUE(Platform::Desktop::WritePng(png.string(), c.width, c.height, rgba));
        int width = 0, height = 0, channels = 0;
        // The last argument asks for four channels whatever the file holds, so the decoded buffer
        // has the same layout as rgba.
        stbi_uc* decoded = stbi_load(png.string().c_str(), &width, &height, &channels, 4);
        ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + rgba.size()), rgba);
        stbi_image_free(decoded);
    }
    // A smooth picture compresses well below its raw size.
    const std::vector<std::uint8_t> smooth = Picture(256, 256, false);
    ASSERT_TRUE(Platform::Desktop::WritePng(png.string(), 256, 256, smooth));
    // The raw size is 256 × 256 × 4 = 262144 bytes, so the file must stay under 32768.
    EXPECT_LT(fs::file_size(png), smooth.size() / 8);
    // A width of zero is refused, even with pixels at hand.
    EXPECT_FALSE(Platform::Desktop::WritePng(png.string(), 0, 4, smooth));
    fs::remove(png);
}

}  // namespace

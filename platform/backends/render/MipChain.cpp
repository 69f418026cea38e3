// Box-filtered mip levels.
#include "platform/backends/render/MipChain.h"

#include <cstddef>

namespace Platform::Render {

std::vector<MipLevel> HalvedLevels(const std::vector<std::uint8_t>& pixels, int width, int height, int channels,
                                   int count) {
    std::vector<MipLevel> levels;
    levels.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);  // `previous` points into it
    const std::vector<std::uint8_t>* previous = &pixels;
    for (int level = 0; level < count && width > 1 && height > 1; ++level) {
        const int w = width / 2, h = height / 2;
        MipLevel next{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * channels)};
        const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
        for (int y = 0; y < h; ++y) {
            const std::uint8_t* top = previous->data() + static_cast<std::size_t>(2 * y) * rowBytes;
            const std::uint8_t* bottom = top + rowBytes;
            std::uint8_t* out = next.pixels.data() + static_cast<std::size_t>(y) * w * channels;
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c) {
                    const std::size_t left = static_cast<std::size_t>(2 * x) * channels + c;
                    const int sum = top[left] + top[left + channels] + bottom[left] + bottom[left + channels];
                    out[static_cast<std::size_t>(x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
                }
        }
        levels.push_back(std::move(next));
        previous = &levels.back().pixels;
        width = w;
        height = h;
    }
    return levels;
}

}  // namespace Platform::Render

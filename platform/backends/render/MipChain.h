// The smaller levels of an atlas texture, each the box-filtered half of the one before. They are made
// on the CPU with the atlas (the driver's own took long on a software GPU, and so they can be made
// away from the thread that draws).
#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Render {

class PieceWork;

// Beyond a few levels the padding between atlas entries is gone and neighbours would bleed.
constexpr int kAtlasMipLevels = 3;

struct MipLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// Up to `count` levels below a `width` x `height` image of `channels` bytes a texel; fewer when a side
// reaches 1.
std::vector<MipLevel> HalvedLevels(const std::vector<std::uint8_t>& pixels, int width, int height, int channels,
                                   int count = kAtlasMipLevels);
// The same into `levels`, left to `work`: `pixels` and `levels` must stay where they are until it is done.
void AddHalvedLevelPieces(const std::vector<std::uint8_t>& pixels, int width, int height, int channels,
                          std::vector<MipLevel>& levels, PieceWork& work, int count = kAtlasMipLevels);

}  // namespace Platform::Render

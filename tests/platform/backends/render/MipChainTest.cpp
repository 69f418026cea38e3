// The atlases' smaller levels: each texel the rounded mean of the four below it, channel by channel.
#include <gtest/gtest.h>

#include "platform/backends/render/MipChain.h"

namespace {

using Platform::Render::HalvedLevels;

TEST(MipChainTest, EachLevelAveragesFourTexelsPerChannel) {
    // 4x2, two channels: the left block and the right block differ, and so do the channels.
    const std::vector<std::uint8_t> pixels = {
        0, 255, 10, 255, 100, 0, 101, 0,  //
        1, 255, 11, 254, 102, 0, 103, 1,  //
    };
    const auto levels = HalvedLevels(pixels, 4, 2, 2);
    // 2x1, then a side reaches 1 and it stops.
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    // (0+10+1+11)/4 = 5.5 rounds up; (255*3+254)/4 = 254.75; (100+101+102+103)/4 = 101.5; 1/4 rounds down.
    EXPECT_EQ(levels[0].pixels, (std::vector<std::uint8_t>{6, 255, 102, 0}));
}

TEST(MipChainTest, StopsAtTheAskedCountAndHalvesOddSizesDown) {
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(37) * 20, 200);
    const auto levels = HalvedLevels(white, 37, 20, 1, 3);
    ASSERT_EQ(levels.size(), 3u);
    const int sizes[][2] = {{18, 10}, {9, 5}, {4, 2}};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].width, sizes[i][0]) << i;
        EXPECT_EQ(levels[i].height, sizes[i][1]) << i;
        EXPECT_EQ(levels[i].pixels, std::vector<std::uint8_t>(static_cast<std::size_t>(sizes[i][0]) * sizes[i][1], 200))
            << i;
    }
}

}  // namespace

// Box-filtered mip levels.
#include "platform/backends/render/MipChain.h"

#include <algorithm>
#include <cstddef>

#include "platform/backends/render/PieceWork.h"

namespace Platform::Render {

namespace {

// Writes rows `firstRow` up to but not including `endRow` of `to`, each texel the mean of a 2x2
// block of `from`, so separate row ranges can be filled by separate calls. `width` is the source's
// own width, needed for its row stride: a source 5 wide gives 2 texels from columns 0 to 3, and
// the odd last column is left out.
void HalveRows(const std::vector<std::uint8_t>& from, int width, int channels, MipLevel& to, int firstRow, int endRow) {
    const int w = to.width;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
    for (int y = firstRow; y < endRow; ++y) {
        const std::uint8_t* top = from.data() + static_cast<std::size_t>(2 * y) * rowBytes;
        const std::uint8_t* bottom = top + rowBytes;
        std::uint8_t* out = to.pixels.data() + static_cast<std::size_t>(y) * w * channels;
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) {
                const std::size_t left = static_cast<std::size_t>(2 * x) * channels + c;
                const int sum = top[left] + top[left + channels] + bottom[left] + bottom[left + channels];
                // The bytes add up as int, and the 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 =
                // 1. Four times 255 gives 1022 / 4 = 255, so the cast loses nothing.
                out[static_cast<std::size_t>(x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    }
}

// The constructor sizes every level and lists the pieces level by level; `Run` then fills them.
// The pieces must run in that order, since each level after the first reads the finished one
// before it.
class Halving final : public PieceWork::Job {
public:
    Halving(const std::vector<std::uint8_t>& pixels, int width, int height, int channels, std::vector<MipLevel>& levels,
            int count)
        : pixels_(pixels), width_(width), channels_(channels), levels_(levels) {
        levels.clear();
        levels.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);  // a level's source points into it
        // Both sides must exceed 1, so neither halves to 0: 8x2 gives 4x1 and stops there.
        for (int level = 0; level < count && width > 1 && height > 1; ++level) {
            width /= 2;
            height /= 2;
            levels.push_back(MipLevel{width, height,
                                      std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * channels)});
            // A level 1024 wide with 4 channels has 4096 bytes a row, so 64 rows make a piece. At
            // least one row is taken, or the loop below would never advance on a very wide level.
            const int rows =
                std::max<int>(1, static_cast<int>(kTexelBytesAPiece / (static_cast<std::size_t>(width) * channels)));
            for (int y = 0; y < height; y += rows) pieces_.push_back({level, y, std::min(height, y + rows)});
        }
    }
    int pieces() const override { return static_cast<int>(pieces_.size()); }
    void Run(int piece) override {
        const Piece& at = pieces_[piece];
        const std::vector<std::uint8_t>& from = at.level ? levels_[at.level - 1].pixels : pixels_;
        const int fromWidth = at.level ? levels_[at.level - 1].width : width_;
        HalveRows(from, fromWidth, channels_, levels_[at.level], at.from, at.to);
    }

private:
    struct Piece {
        int level, from, to;
    };
    const std::vector<std::uint8_t>& pixels_;
    int width_, channels_;
    std::vector<MipLevel>& levels_;
    std::vector<Piece> pieces_;
};

}  // namespace

void AddHalvedLevelPieces(const std::vector<std::uint8_t>& pixels, int width, int height, int channels,
                          std::vector<MipLevel>& levels, PieceWork& work, int count) {
    // The constructor has already sized `levels` on return, but the texels stay zero until `work`
    // runs the pieces.
    work.Add(std::make_unique<Halving>(pixels, width, height, channels, levels, count));
}

std::vector<MipLevel> HalvedLevels(const std::vector<std::uint8_t>& pixels, int width, int height, int channels,
                                   int count) {
    std::vector<MipLevel> levels;
    PieceWork work;
    AddHalvedLevelPieces(pixels, width, height, channels, levels, work, count);
    work.RunAll();
    return levels;
}

}  // namespace Platform::Render

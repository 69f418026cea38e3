// The interface's and the world's sprites, all drawn here in code: one RGBA atlas (premultiplied alpha)
// for the pictures, and shapes that the quad shader draws at any size (plain and rounded rectangles,
// the panel, the pill button). Unknown names draw as a plain rounded rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backends/render/MipChain.h"
#include "platform/backends/render/RenderMath.h"

namespace Platform::Render {

class PieceWork;

// The shapes match the quad shader's modes; a picture (Texture) has a program of its own.
enum class SpriteShape : int {
    Texture = 0,      // a picture from the atlas
    RoundedRect = 1,  // a flat rectangle; corner radius 0 gives the plain one
    Panel = 2,        // rounded, a soft light from the top and a thin rim
    Button = 3,       // a pill with its own colours: the tint multiplies them
    Ring = 4,         // a band as wide as the radius inside the edge of the largest circle the quad holds
};

struct SpriteInfo {
    SpriteShape shape = SpriteShape::RoundedRect;
    Rect uv;                    // normalised atlas rectangle, for Texture; y from the atlas top
    float cornerRadius = 0.0f;  // reference pixels, for the rounded shapes; a pill uses half its height
    bool known = false;
};

class SpriteAtlas {
public:
    // Painted on first use, from any thread. The renderer takes the baked copy (SharedAtlases) instead.
    static std::shared_ptr<const SpriteAtlas> Shared();
    // A fresh painting: what the build bakes, and what a missing baked file falls back to.
    static std::shared_ptr<const SpriteAtlas> Paint();

    // Always returns something drawable; `known` is false for names the atlas does not have.
    SpriteInfo Find(std::string_view name) const;
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // RGBA8, premultiplied, top row first
    const std::vector<MipLevel>& smallerLevels() const { return levels_; }
    std::vector<std::string> Names() const;
    // The same atlas without its pixels, for a renderer that keeps only the copy on the GPU.
    std::shared_ptr<const SpriteAtlas> WithoutPixels() const;

    // The picture behind the world: a baked file for a small download may leave it out, as it is
    // most of the file's compressed bytes, and have it painted at load (tens of milliseconds, in pieces).
    static constexpr const char* kStarField = "stars";

private:
    friend class AtlasFile;
    SpriteAtlas() = default;
    void Build();
    // Paints one picture into its place again, for an atlas read without it: left to `work`, which
    // must be done before the atlas is used or dropped.
    void RepaintPicture(std::string_view name, PieceWork& work);
    // Blanks one picture's place in a copy of the pixels, for a file that leaves it out.
    static void ClearPicture(std::vector<std::uint8_t>& pixels, int width, std::string_view name);
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<MipLevel> levels_;
    std::unordered_map<std::string, SpriteInfo> sprites_;
};

}  // namespace Platform::Render

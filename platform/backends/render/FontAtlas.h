// One font baked into a single-channel atlas with stb_truetype: Latin, Latin Extended-A and Cyrillic,
// enough for every language the game offers. CPU only; the renderer uploads `pixels()` and its levels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backends/render/MipChain.h"

namespace Platform::Render {

class PieceWork;

struct Glyph {
    // Atlas rectangle in texels.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    // Quad relative to the pen on the baseline, in atlas pixels, y growing upwards.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;
};

class FontAtlas {
public:
    // Bakes the font file at `pixelHeight` (ascent to descent). Null, with `error`, when the file is
    // missing or unreadable. A size whose glyphs do not fit the atlas is retried smaller, never
    // silently dropping glyphs.
    static std::unique_ptr<FontAtlas> Load(const std::string& fontPath, float pixelHeight, std::string* error);
    // The same with the glyphs' pixels and the levels left to `later`, which must be done before the
    // atlas is used or dropped; its size and metrics are known at once.
    static std::unique_ptr<FontAtlas> Load(const std::string& fontPath, float pixelHeight, std::string* error,
                                           PieceWork& later);
    // The size the renderer bakes its font at.
    static constexpr float kPixelHeight = 56.0f;
    // The same atlas for every caller of one process, from any thread: baking takes a noticeable moment.
    // With `later`, a first bake is left to it as in Load.
    static std::shared_ptr<const FontAtlas> Shared(const std::string& fontPath, std::string* error,
                                                   PieceWork* later = nullptr);
    // An atlas without glyphs, so that a missing font costs the text and nothing else.
    static std::shared_ptr<const FontAtlas> Empty();

    // The glyph for a code point; the fallback ('?') for code points the atlas lacks.
    const Glyph& Find(char32_t codePoint) const;
    bool Has(char32_t codePoint) const { return glyphs_.count(codePoint) != 0; }
    std::size_t glyphCount() const { return glyphs_.size(); }

    float pixelHeight() const { return pixelHeight_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    const std::vector<MipLevel>& smallerLevels() const { return levels_; }
    // The same glyphs without the pixels, for a renderer that keeps only the copy on the GPU.
    std::shared_ptr<const FontAtlas> WithoutPixels() const;

    // The code point ranges baked (first, last inclusive).
    static const std::vector<std::pair<char32_t, char32_t>>& Ranges();

    // Where Debian's fonts-dejavu-core puts the font.
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

private:
    friend class AtlasFile;
    friend class FontBake;
    FontAtlas() = default;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph fallback_;
    float pixelHeight_ = 0, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<MipLevel> levels_;
};

}  // namespace Platform::Render

// Font baking with stb_truetype's packer.
#include "platform/backends/render/FontAtlas.h"

#include <mutex>

#include "platform/FontCoverage.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/FileBytes.h"

namespace Platform::Render {

namespace {
constexpr int kAtlasSize = 2048;
// Room between glyphs so that the smaller mipmap levels do not bleed one glyph into the next.
constexpr int kPadding = 4;
}  // namespace

// One table for the atlas and for the game's check of a player's own text.
const std::vector<std::pair<char32_t, char32_t>>& FontAtlas::Ranges() { return FontRanges(); }

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& fontPath, float pixelHeight, std::string* error) {
    const auto read = ReadFileBytes(fontPath);
    if (!read) {
        if (error) *error = "cannot open the font " + fontPath;
        return nullptr;
    }
    const std::vector<unsigned char>& data = *read;
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        if (error) *error = "the font " + fontPath + " is not a TrueType font";
        return nullptr;
    }

    const auto& ranges = Ranges();
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->width_ = kAtlasSize;
    atlas->height_ = kAtlasSize;
    atlas->pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);

    std::vector<std::vector<stbtt_packedchar>> packed(ranges.size());
    std::vector<stbtt_pack_range> packRanges(ranges.size());
    float size = pixelHeight;
    bool fitted = false;
    // stbtt_PackFontRanges fails as a whole when the glyphs do not fit; a smaller size always does.
    for (int attempt = 0; attempt < 6 && !fitted; ++attempt, size *= 0.85f) {
        // The first attempt packs into the cleared atlas as it was made: a pass over its 4 MB costs the
        // browser's start-up tens of milliseconds.
        if (attempt > 0) std::fill(atlas->pixels_.begin(), atlas->pixels_.end(), 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, atlas->pixels_.data(), kAtlasSize, kAtlasSize, 0, kPadding, nullptr)) break;
        stbtt_PackSetOversampling(&pack, 1, 1);
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            packed[i].assign(ranges[i].second - ranges[i].first + 1, stbtt_packedchar{});
            packRanges[i] = {};
            packRanges[i].font_size = size;
            packRanges[i].first_unicode_codepoint_in_range = static_cast<int>(ranges[i].first);
            packRanges[i].num_chars = static_cast<int>(packed[i].size());
            packRanges[i].chardata_for_range = packed[i].data();
        }
        fitted =
            stbtt_PackFontRanges(&pack, data.data(), 0, packRanges.data(), static_cast<int>(packRanges.size())) != 0;
        stbtt_PackEnd(&pack);
        if (fitted) break;
    }
    if (!fitted) {
        if (error) *error = "the glyphs of " + fontPath + " do not fit a " + std::to_string(kAtlasSize) + " atlas";
        return nullptr;
    }

    const float scale = stbtt_ScaleForPixelHeight(&info, size);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    atlas->pixelHeight_ = size;
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    atlas->descent_ = static_cast<float>(descent) * scale;
    atlas->lineGap_ = static_cast<float>(lineGap) * scale;

    for (std::size_t i = 0; i < ranges.size(); ++i) {
        for (std::size_t k = 0; k < packed[i].size(); ++k) {
            const char32_t cp = ranges[i].first + static_cast<char32_t>(k);
            // Code points the font does not cover pack as empty boxes; leave them to the fallback.
            if (cp != U' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
            const stbtt_packedchar& p = packed[i][k];
            Glyph g;
            g.u0 = p.x0;
            g.v0 = p.y0;
            g.u1 = p.x1;
            g.v1 = p.y1;
            g.x0 = p.xoff;
            g.x1 = p.xoff2;
            g.y0 = -p.yoff2;
            g.y1 = -p.yoff;
            g.advance = p.xadvance;
            atlas->glyphs_[cp] = g;
        }
    }
    atlas->fallback_ = atlas->glyphs_.count(U'?') ? atlas->glyphs_[U'?'] : Glyph{};
    atlas->levels_ = HalvedLevels(atlas->pixels_, atlas->width_, atlas->height_, 1);
    return atlas;
}

std::shared_ptr<const FontAtlas> FontAtlas::Shared(const std::string& fontPath, std::string* error) {
    static std::mutex guard;
    static std::unordered_map<std::string, std::shared_ptr<const FontAtlas>> cache;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = cache.find(fontPath);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const FontAtlas> atlas = Load(fontPath, kPixelHeight, error);
    if (atlas) cache[fontPath] = atlas;
    return atlas;
}

std::shared_ptr<const FontAtlas> FontAtlas::Empty() {
    auto atlas = std::shared_ptr<FontAtlas>(new FontAtlas());
    atlas->width_ = 1;
    atlas->height_ = 1;
    atlas->pixels_.assign(1, 0);
    atlas->pixelHeight_ = 1.0f;
    atlas->ascent_ = 0.8f;
    atlas->descent_ = -0.2f;
    return atlas;
}

const Glyph& FontAtlas::Find(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? fallback_ : it->second;
}

std::shared_ptr<const FontAtlas> FontAtlas::WithoutPixels() const {
    auto glyphs = std::shared_ptr<FontAtlas>(new FontAtlas());
    glyphs->glyphs_ = glyphs_;
    glyphs->fallback_ = fallback_;
    glyphs->pixelHeight_ = pixelHeight_;
    glyphs->ascent_ = ascent_;
    glyphs->descent_ = descent_;
    glyphs->lineGap_ = lineGap_;
    glyphs->width_ = width_;
    glyphs->height_ = height_;
    return glyphs;
}

}  // namespace Platform::Render

// Font baking with stb_truetype's packer.
#include "platform/backends/render/FontAtlas.h"

#include <algorithm>
#include <mutex>
#include <utility>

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
#include "platform/backends/render/PieceWork.h"

namespace Platform::Render {

namespace {
// The glyphs are packed into a square this wide; the atlas keeps only the rows they take, rounded up
// to a power of two (a few hundred of them), so that a browser clears, halves and uploads a quarter of
// the square or less.
constexpr int kAtlasSize = 2048;
// Room between glyphs so that the smaller mipmap levels do not bleed one glyph into the next.
constexpr int kPadding = 4;
}  // namespace

// One table for the atlas and for the game's check of a player's own text.
const std::vector<std::pair<char32_t, char32_t>>& FontAtlas::Ranges() { return FontRanges(); }

// The font's glyphs packed into the atlas, then rendered a few dozen at a time; the glyph table is
// filled in at the end.
class FontBake final : public PieceWork::Job {
public:
    FontBake(std::vector<unsigned char> data, FontAtlas& atlas) : data_(std::move(data)), atlas_(atlas) {}

    bool Init() { return stbtt_InitFont(&info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)) != 0; }

    // The size the glyphs fitted at, or 0 when none did. stb_truetype's packer fails as a whole when
    // the glyphs do not fit; a smaller size always does. The atlas's height is set to what they take.
    float Pack(float size) {
        // The ranges cut into short ones, rendered a piece each; the packing is the same as whole.
        for (const auto& [first, last] : FontAtlas::Ranges())
            for (char32_t from = first; from <= last; from += kGlyphsAPiece)
                spans_.push_back({from, std::min<char32_t>(last, from + kGlyphsAPiece - 1)});
        std::size_t glyphs = 0;
        for (const auto& [first, last] : spans_) glyphs += last - first + 1;
        packed_.assign(glyphs, stbtt_packedchar{});
        rects_.assign(glyphs, stbrp_rect{});
        ranges_.assign(spans_.size(), stbtt_pack_range{});
        std::size_t at = 0;
        for (std::size_t i = 0; i < spans_.size(); ++i) {
            ranges_[i].first_unicode_codepoint_in_range = static_cast<int>(spans_[i].first);
            ranges_[i].num_chars = static_cast<int>(spans_[i].second - spans_[i].first + 1);
            ranges_[i].chardata_for_range = packed_.data() + at;
            at += static_cast<std::size_t>(ranges_[i].num_chars);
        }
        for (int attempt = 0; attempt < 6; ++attempt, size *= 0.85f) {
            // Packing writes no pixel, nor the glyphs' boxes: rendering does, into the atlas cleared in
            // pieces before it.
            if (!stbtt_PackBegin(&pack_, nullptr, kAtlasSize, kAtlasSize, 0, kPadding, nullptr)) break;
            stbtt_PackSetOversampling(&pack_, 1, 1);
            for (stbtt_pack_range& range : ranges_) range.font_size = size;
            const int n = stbtt_PackFontRangesGatherRects(&pack_, &info_, ranges_.data(),
                                                          static_cast<int>(ranges_.size()), rects_.data());
            stbtt_PackFontRangesPackRects(&pack_, rects_.data(), n);
            // Rendering needs only the pixels and the settings, not the packer's own state.
            stbtt_PackEnd(&pack_);
            if (std::all_of(rects_.begin(), rects_.begin() + n,
                            [](const stbrp_rect& r) { return r.was_packed != 0; })) {
                int rows = 0;
                for (int i = 0; i < n; ++i) rows = std::max(rows, rects_[i].y + rects_[i].h);
                atlas_.height_ = 1 << kAtlasMipLevels;  // room for the smaller levels
                while (atlas_.height_ < rows) atlas_.height_ *= 2;
                return size;
            }
        }
        return 0.0f;
    }

    int pieces() const override { return kClearing + static_cast<int>(ranges_.size()) + 1; }

    void Run(int piece) override {
        // The atlas is cleared in its first pieces (it has its room already): each a slice of it.
        if (piece < kClearing) {
            atlas_.pixels_.resize(static_cast<std::size_t>(atlas_.width_) * atlas_.height_ / kClearing * (piece + 1),
                                  0);
            return;
        }
        piece -= kClearing;
        if (piece < static_cast<int>(ranges_.size())) {
            pack_.pixels = atlas_.pixels_.data();  // cleared in full by now
            stbtt_PackFontRangesRenderIntoRects(&pack_, &info_, &ranges_[piece], 1,
                                                rects_.data() + (ranges_[piece].chardata_for_range - packed_.data()));
            return;
        }
        const stbtt_packedchar* p = packed_.data();
        for (const auto& [first, last] : spans_) {
            for (char32_t cp = first; cp <= last; ++cp, ++p) {
                // Code points the font does not cover pack as empty boxes; leave them to the fallback.
                if (cp != U' ' && stbtt_FindGlyphIndex(&info_, static_cast<int>(cp)) == 0) continue;
                Glyph g;
                g.u0 = p->x0;
                g.v0 = p->y0;
                g.u1 = p->x1;
                g.v1 = p->y1;
                g.x0 = p->xoff;
                g.x1 = p->xoff2;
                g.y0 = -p->yoff2;
                g.y1 = -p->yoff;
                g.advance = p->xadvance;
                atlas_.glyphs_[cp] = g;
            }
        }
        atlas_.fallback_ = atlas_.glyphs_.count(U'?') ? atlas_.glyphs_[U'?'] : Glyph{};
    }

    const stbtt_fontinfo& info() const { return info_; }

private:
    static constexpr char32_t kGlyphsAPiece = 16;
    static constexpr int kClearing = 16;
    std::vector<unsigned char> data_;  // the info points into it
    FontAtlas& atlas_;
    stbtt_fontinfo info_{};
    stbtt_pack_context pack_{};
    std::vector<std::pair<char32_t, char32_t>> spans_;
    std::vector<stbtt_pack_range> ranges_;
    std::vector<stbtt_packedchar> packed_;
    std::vector<stbrp_rect> rects_;
};

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& fontPath, float pixelHeight, std::string* error) {
    PieceWork work;
    auto atlas = Load(fontPath, pixelHeight, error, work);
    work.RunAll();
    return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::string& fontPath, float pixelHeight, std::string* error,
                                           PieceWork& later) {
    auto read = ReadFileBytes(fontPath);
    if (!read) {
        if (error) *error = "cannot open the font " + fontPath;
        return nullptr;
    }
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    auto bake = std::make_unique<FontBake>(std::move(*read), *atlas);
    if (!bake->Init()) {
        if (error) *error = "the font " + fontPath + " is not a TrueType font";
        return nullptr;
    }
    atlas->width_ = kAtlasSize;
    const float size = bake->Pack(pixelHeight);
    if (size <= 0.0f) {
        if (error) *error = "the glyphs of " + fontPath + " do not fit a " + std::to_string(kAtlasSize) + " atlas";
        return nullptr;
    }
    atlas->pixels_.reserve(static_cast<std::size_t>(atlas->width_) * atlas->height_);
    const float scale = stbtt_ScaleForPixelHeight(&bake->info(), size);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&bake->info(), &ascent, &descent, &lineGap);
    atlas->pixelHeight_ = size;
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    atlas->descent_ = static_cast<float>(descent) * scale;
    atlas->lineGap_ = static_cast<float>(lineGap) * scale;
    later.Add(std::move(bake));
    AddHalvedLevelPieces(atlas->pixels_, atlas->width_, atlas->height_, 1, atlas->levels_, later, kAtlasMipLevels);
    return atlas;
}

std::shared_ptr<const FontAtlas> FontAtlas::Shared(const std::string& fontPath, std::string* error, PieceWork* later) {
    static std::mutex guard;
    static std::unordered_map<std::string, std::shared_ptr<const FontAtlas>> cache;
    const std::lock_guard<std::mutex> lock(guard);
    auto it = cache.find(fontPath);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const FontAtlas> atlas =
        later ? Load(fontPath, kPixelHeight, error, *later) : Load(fontPath, kPixelHeight, error);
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

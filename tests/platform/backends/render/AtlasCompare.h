// Checks that two sprite or font atlases are the same to the byte: pixels, every level, and every
// entry of their tables.
#pragma once

#include <gtest/gtest.h>

#include "platform/backends/render/FontAtlas.h"
#include "platform/backends/render/SpriteAtlas.h"

namespace RenderTest {

// Compares two atlases piece by piece with exact equality, floats included, and names the sprite,
// code point or level in the message when one differs. The sprite and font comparisons share the
// check of the smaller levels, and the font comparison sends its code points through the glyph
// check. A failed ASSERT leaves only the function it stands in, so the caller still goes on to its
// next check.
inline void ExpectSameLevels(const std::vector<Platform::Render::MipLevel>& a,
                             const std::vector<Platform::Render::MipLevel>& b) {
    // The loop indexes both lists by a's size, so a shorter b would be read past its end.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The list starts below the full picture, so index 0 is reported as level 1.
        EXPECT_EQ(a[i].width, b[i].width) << "level " << i + 1;
        EXPECT_EQ(a[i].height, b[i].height) << "level " << i + 1;
        EXPECT_TRUE(a[i].pixels == b[i].pixels) << "level " << i + 1 << " differs";
    }
}

inline void ExpectSameSprites(const Platform::Render::SpriteAtlas& a, const Platform::Render::SpriteAtlas& b) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    // Not EXPECT_EQ: a failure would print four megabytes.
    EXPECT_TRUE(a.pixels() == b.pixels()) << "the sprite pixels differ";
    ExpectSameLevels(a.smallerLevels(), b.smallerLevels());
    // Stops here when the names differ, so that the lookups below use names both atlases list.
    ASSERT_EQ(a.Names(), b.Names());
    for (const std::string& name : a.Names()) {
        const auto x = a.Find(name), y = b.Find(name);
        EXPECT_EQ(x.shape, y.shape) << name;
        EXPECT_EQ(x.uv.x, y.uv.x) << name;
        EXPECT_EQ(x.uv.y, y.uv.y) << name;
        EXPECT_EQ(x.uv.width, y.uv.width) << name;
        EXPECT_EQ(x.uv.height, y.uv.height) << name;
        EXPECT_EQ(x.cornerRadius, y.cornerRadius) << name;
        EXPECT_EQ(x.known, y.known) << name;
    }
}

inline void ExpectSameGlyph(const Platform::Render::Glyph& x, const Platform::Render::Glyph& y, char32_t cp) {
    // Both arrays must name the same fields in the same order, and the loop's 9 must follow their
    // length.
    const float xs[] = {x.u0, x.v0, x.u1, x.v1, x.x0, x.y0, x.x1, x.y1, x.advance};
    const float ys[] = {y.u0, y.v0, y.u1, y.v1, y.x0, y.y0, y.x1, y.y1, y.advance};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(xs[i], ys[i]) << "U+" << std::hex << static_cast<unsigned>(cp);
}

inline void ExpectSameFont(const Platform::Render::FontAtlas& a, const Platform::Render::FontAtlas& b) {
    EXPECT_EQ(a.pixelHeight(), b.pixelHeight());
    EXPECT_EQ(a.ascent(), b.ascent());
    EXPECT_EQ(a.descent(), b.descent());
    EXPECT_EQ(a.lineHeight(), b.lineHeight());
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    EXPECT_TRUE(a.pixels() == b.pixels()) << "the font pixels differ";
    ExpectSameLevels(a.smallerLevels(), b.smallerLevels());
    EXPECT_EQ(a.glyphCount(), b.glyphCount());
    // Both ends of a range belong to it, hence the <= below.
    for (const auto& [first, last] : Platform::Render::FontAtlas::Ranges())
        for (char32_t cp = first; cp <= last; ++cp) {
            // Checked apart from the glyph, since Find also answers with a fallback and equal
            // glyphs alone would not show that one atlas lacks the character.
            EXPECT_EQ(a.Has(cp), b.Has(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
            ExpectSameGlyph(a.Find(cp), b.Find(cp), cp);
        }
    // A code point outside the ranges: the fallback.
    ExpectSameGlyph(a.Find(U'\u4E00'), b.Find(U'\u4E00'), U'\u4E00');
}

}  // namespace RenderTest

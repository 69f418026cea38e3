// Lays text out in glyph quads: UTF-8, colour tags "<color=#RRGGBBAA>" (or "#RRGGBB") that colour the
// text after them, optional "</color>" that returns to the colour before, greedy word wrapping and
// centred lines. A malformed tag is shown as the text it is.
#pragma once

#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/backends/render/FontAtlas.h"

namespace Platform::Render {

struct StyledChar {
    char32_t codePoint = 0;
    Color color;
};

struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // layout units, y up, the text block centred on the origin
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // normalised atlas coordinates
    Color color;
};

struct TextStyle {
    float lineHeight = 1.0f;  // layout units from one baseline to the next
    float wrapWidth = 0.0f;   // layout units; 0 or less: no wrapping
    Color color = Color::White();
};

struct TextMetrics {
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // lines x line height
    int lines = 0;
    bool wordBroken = false;  // a word wider than the wrap width had to be split
};

// "<color=#RRGGBBAA>" or "<color=#RRGGBB>"; false for anything else.
bool ParseColorTag(std::string_view tag, Color& out);
// Decodes the text and resolves its tags against the base colour. A tag's colour replaces the base's
// red, green, blue and alpha; the base alpha still multiplies, so fading the whole label works.
void ParseRichText(std::string_view text, Color base, std::vector<StyledChar>& out);

class TextLayout {
public:
    explicit TextLayout(const FontAtlas& font) : font_(font) {}

    // Appends the visible glyphs of `text` to `out`; fully transparent ones take their room but make no quad.
    TextMetrics Layout(std::string_view text, const TextStyle& style, std::vector<GlyphQuad>& out);

    const FontAtlas& font() const { return font_; }

private:
    struct Placed {
        std::size_t index;
        float x;
    };
    const FontAtlas& font_;
    std::vector<StyledChar> chars_;
    std::vector<std::vector<Placed>> lines_;
    std::vector<float> lineWidths_;
};

}  // namespace Platform::Render

// Lays text out in glyph quads: UTF-8, colour tags "<color=#RRGGBBAA>" (or "#RRGGBB") that tint the
// text after them, optional "</color>" that returns to the colour before, word wrapping into a
// rectangle or a downward triangle, centred or left-aligned lines. Lines break between words; a word
// wider than its line overflows it (and says so), so that the caller shrinks the text instead, unless
// the style lets it hyphenate: then it breaks at a soft hyphen (U+00AD, otherwise never drawn and of
// no width) or, lacking one that fits, at the widest point that fits, with a hyphen at the line's end.
// A malformed tag is shown as the text it is.
#pragma once

#include <cstdint>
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

enum class TextAlign : std::uint8_t { Center, Left };

struct TextStyle {
    float lineHeight = 1.0f;  // layout units from one baseline to the next
    float wrapWidth = 0.0f;   // layout units; 0 or less: no wrapping
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    // More than 0: the lines fill a triangle pointing down, its top side `wrapWidth` wide, this tall,
    // its centroid on the origin. Each line gets the triangle's width at the bottom of its glyphs.
    float triangleHeight = 0.0f;
    // Wrapped lines of even length rather than full first lines (headings, prompts).
    bool balance = false;
    // More than 0: more lines than this overflow.
    int maxLines = 0;
    // A word too wide for its line is broken with a hyphen instead of overflowing.
    bool hyphenate = false;
};

struct TextMetrics {
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // lines x line height
    int lines = 0;
    // A word is wider than its line, or the triangle has no room for all the lines: shrink the text.
    bool overflow = false;
    bool hyphenated = false;  // a word was broken across lines
};

constexpr char32_t kSoftHyphen = 0xAD;

// "<color=#RRGGBBAA>" or "<color=#RRGGBB>"; false for anything else.
bool ParseColorTag(std::string_view tag, Color& out);
// Decodes the text and resolves its tags against the base colour. A tag's colour tints the base: white
// is the base colour itself and transparent hides the letter, so a label keeps its own ink while an
// effect fades it letter by letter, and fading the whole label still works.
void ParseRichText(std::string_view text, Color base, std::vector<StyledChar>& out);

class TextLayout {
public:
    explicit TextLayout(const FontAtlas& font) : font_(font) {}

    // Appends the visible glyphs of `text` to `out`; fully transparent ones take their room but make no quad.
    TextMetrics Layout(std::string_view text, const TextStyle& style, std::vector<GlyphQuad>& out);

    const FontAtlas& font() const { return font_; }

private:
    struct Word {
        std::size_t first, end;  // characters [first, end)
        float width;
        float spaceBefore;         // the room of the spaces before it, if it follows a word on its line
        bool breakBefore;          // an explicit line break precedes it
        bool hyphenAfter = false;  // the first part of a broken word: a hyphen ends its line
    };
    struct Line {
        std::size_t firstWord = 0, endWord = 0;
        float width = 0.0f;
    };
    // Fills lines greedily with the words, into `pieces_`; `room(line)` is each line's width (0 or
    // less: unlimited). With `hyphenate`, a word wider than its line is broken. False when a word is
    // wider than its line or, with `maxLines`, the words need more lines.
    template <class Room>
    bool Wrap(Room room, int maxLines, bool hyphenate = false);
    // Where a word too wide for `limit` breaks: the end of its first part and the start of the rest;
    // false when not even one letter and the hyphen fit.
    bool FindBreak(const Word& word, float limit, float scale, std::size_t& headEnd, std::size_t& tailStart) const;
    float Advance(std::size_t i, float scale) const;
    void Place(float top, const TextStyle& style, float scale, float blockWidth, std::vector<GlyphQuad>& out);

    const FontAtlas& font_;
    std::vector<StyledChar> chars_;
    std::vector<Word> words_;
    std::vector<Word> pieces_;  // the words as wrapped: broken words in parts
    std::vector<Line> lines_;
    float scale_ = 1.0f;
    bool broke_ = false;
};

}  // namespace Platform::Render

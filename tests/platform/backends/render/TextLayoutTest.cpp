// Text layout: colour tags, UTF-8, whole-word wrapping into rectangles and triangles, alignment and
// balance, and a font atlas that holds every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/backends/render/FontAtlas.h"
#include "platform/backends/render/TextLayout.h"

namespace RenderTest {
namespace {

using Platform::Color;
using namespace Platform::Render;

// Checks how a label's text becomes glyph quads: the parser turns tags and UTF-8 into coloured
// characters, TextLayout breaks them into lines and places the letters, and the font atlas
// supplies the glyphs. Expected sizes are mostly measured rather than written down: a text is laid
// out unwrapped to learn its width, and the wrap width is derived from that. Quads carry no line
// number, so the helpers recover lines from the places where x jumps back to the left. This
// function loads the atlas on first use and keeps it for the later cases.
const FontAtlas& Font() {
    static std::shared_ptr<const FontAtlas> font = FontAtlas::Shared(FontAtlas::kDefaultFontPath, nullptr);
    return *font;
}

struct TagCase {
    const char* tag;
    bool valid;
    // Compared only for valid tags; the rejected cases leave it at its default.
    Color color;
};

TEST(ColorTagTest, ReadsEightAndSixDigitTagsAndRejectsTheRest) {
    // Eight digits carry an alpha, so 80 gives 128 / 255 = 0.502, while six digits leave it at 1.
    // The rejected tags have seven digits, digits that are not hexadecimal, a colour name, a
    // misspelt tag name and no closing bracket.
    const TagCase cases[] = {
        {"<color=#FF000080>", true, {1.0f, 0.0f, 0.0f, 128 / 255.0f}},
        {"<color=#00ff00>", true, {0.0f, 1.0f, 0.0f, 1.0f}},
        {"<color=#12345678>", true, {0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 0x78 / 255.0f}},
        {"<color=#1234567>", false, {}},
        {"<color=#GG000000>", false, {}},
        {"<color=red>", false, {}},
        {"<colour=#FF0000FF>", false, {}},
        {"<color=#FF0000FF", false, {}},
    };
    for (const auto& c : cases) {
        Color out;
        EXPECT_EQ(ParseColorTag(c.tag, out), c.valid) << c.tag;
        if (!c.valid) continue;
        EXPECT_NEAR(out.r, c.color.r, 1e-5f) << c.tag;
        EXPECT_NEAR(out.g, c.color.g, 1e-5f) << c.tag;
        EXPECT_NEAR(out.b, c.color.b, 1e-5f) << c.tag;
        EXPECT_NEAR(out.a, c.color.a, 1e-5f) << c.tag;
    }
}

TEST(RichTextTest, TagsColourWhatFollowsAndTheBaseAlphaStillMultiplies) {
    std::vector<StyledChar> chars;
    // Tags nest and produce no characters, so five remain: a and b in the base white, c red, d
    // green, and e red again. The base alpha of 0.5 multiplies each tag's own, which gives d 0.5 *
    // 128 / 255 = 0.251.
    ParseRichText("ab<color=#FF0000FF>c<color=#00FF0080>d</color>e", {1.0f, 1.0f, 1.0f, 0.5f}, chars);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[0].codePoint, U'a');
    EXPECT_FLOAT_EQ(chars[1].color.r, 1.0f);
    EXPECT_FLOAT_EQ(chars[1].color.a, 0.5f);
    EXPECT_FLOAT_EQ(chars[2].color.g, 0.0f);
    EXPECT_FLOAT_EQ(chars[2].color.a, 0.5f);
    EXPECT_FLOAT_EQ(chars[3].color.g, 1.0f);
    EXPECT_NEAR(chars[3].color.a, 0.5f * 128 / 255.0f, 1e-5f);
    // The closing tag returns to the colour before the last tag.
    EXPECT_FLOAT_EQ(chars[4].color.r, 1.0f);
    // Both white and red have a full red channel; the zero green is what shows that e went back to
    // red and not to the base colour.
    EXPECT_FLOAT_EQ(chars[4].color.g, 0.0f);
}

TEST(RichTextTest, MalformedTagsAreShownAsTextAndBadBytesAsReplacementCharacters) {
    std::vector<StyledChar> chars;
    ParseRichText("<b>x<color=#zz>", Color::White(), chars);
    std::u32string text;
    for (const auto& c : chars) text += c.codePoint;
    EXPECT_EQ(text, U"<b>x<color=#zz>");
    // The literal is split because a hexadecimal escape takes every hexadecimal digit after it,
    // and the b would become part of it. The list is reused without being cleared: the sizes
    // expected below hold only if ParseRichText replaces what was there.
    ParseRichText("a\xFF"
                  "b\xC3",
                  Color::White(), chars);  // a stray byte and a sequence cut short
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[1].codePoint, 0xFFFDu);
    EXPECT_EQ(chars[2].codePoint, U'b');
    EXPECT_EQ(chars[3].codePoint, 0xFFFDu);
    ParseRichText("Ğüç Привет", Color::White(), chars);
    // Code points, not bytes: three Turkish letters, a space and six Cyrillic letters make 10 out
    // of 19 bytes, and index 4 is the first Cyrillic one.
    ASSERT_EQ(chars.size(), 10u);
    EXPECT_EQ(chars[0].codePoint, 0x11Eu);
    EXPECT_EQ(chars[4].codePoint, 0x41Fu);
}

TEST(TextLayoutTest, WrapsAtTheWidthAndCentresEveryLine) {
    TextLayout layout(Font());
    std::vector<GlyphQuad> quads;
    // The style's first values are the letter size and the wrap width; a wrap width of 0 means
    // that lines are not wrapped, so this gives the text's natural width.
    const TextMetrics one = layout.Layout("It is certain", {1.0f, 0.0f, Color::White()}, quads);
    EXPECT_EQ(one.lines, 1);
    // Emptied so that the extents below are those of the wrapped text alone.
    quads.clear();
    const TextMetrics wrapped = layout.Layout("It is certain", {1.0f, one.width * 0.75f, Color::White()}, quads);
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_FALSE(wrapped.overflow);
    EXPECT_LE(wrapped.width, one.width * 0.75f);
    // Two lines at letter size 1, so a line takes exactly one letter size of height.
    EXPECT_FLOAT_EQ(wrapped.height, 2.0f);
    // Centred about the origin: the block's extents are balanced left and right, top and bottom.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& q : quads) {
        minX = std::min(minX, q.x0);
        maxX = std::max(maxX, q.x1);
        minY = std::min(minY, q.y0);
        maxY = std::max(maxY, q.y1);
    }
    EXPECT_NEAR(minX + maxX, 0.0f, 0.1f);
    // Looser than the horizontal check: this text has no letter reaching below the baseline, so
    // the ink is not balanced about the middle of its lines.
    EXPECT_NEAR(minY + maxY, 0.0f, 0.35f);
    EXPECT_LT(maxY, 1.0f);
    EXPECT_GT(minY, -1.0f);
}

// The letters of one line, in the order laid out: a new line starts left of where the last one ended.
std::vector<int> LineOfEachQuad(const std::vector<GlyphQuad>& quads) {
    std::vector<int> line;
    for (std::size_t i = 0; i < quads.size(); ++i)
        line.push_back(i == 0 ? 0 : line.back() + (quads[i].x0 < quads[i - 1].x0 ? 1 : 0));
    return line;
}

TEST(TextLayoutTest, AWordWiderThanTheLineOverflowsItWhole) {
    TextLayout layout(Font());
    std::vector<GlyphQuad> quads;
    const TextMetrics m = layout.Layout("so Unquestionably", {1.0f, 2.0f, Color::White()}, quads);
    EXPECT_TRUE(m.overflow);
    EXPECT_EQ(m.lines, 2);
    // Two letters of the first word and fourteen of the second; the space makes no quad.
    ASSERT_EQ(quads.size(), 16u);
    const std::vector<int> lines = LineOfEachQuad(quads);
    EXPECT_EQ(lines[1], 0);
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i], 1) << "letter " << i;
}

// The lines of a layout as text, with the hyphens it added: quads matched back to the text's letters.
std::vector<std::u32string> LinesOf(const std::string& text, const std::vector<GlyphQuad>& quads) {
    std::vector<StyledChar> chars;
    ParseRichText(text, Color::White(), chars);
    // Spaces and soft hyphens are left out because they make no quads; the remaining letters then
    // match the quads one for one, apart from hyphens the layout added.
    std::u32string letters;
    for (const auto& c : chars)
        if (c.codePoint != U' ' && c.codePoint != kSoftHyphen) letters += c.codePoint;
    const Glyph& dash = Font().Find(U'-');
    std::vector<std::u32string> lines(1);
    std::size_t next = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        if (i > 0 && quads[i].x0 < quads[i - 1].x0) lines.emplace_back();
        // A quad's u0 is a fraction of the atlas width and the glyph's is in texels, so one is
        // scaled before comparing, with half a texel allowed for rounding.
        const bool isDash = std::fabs(quads[i].u0 * Font().width() - dash.u0) < 0.5f;
        // A dash that the text does not have at this place was added by the layout. It is written
        // to the line, but next stays: after the 12 letters of "unwahrschein" the dash is added
        // and letter 12, the l, is still to come.
        if (isDash && (next >= letters.size() || letters[next] != U'-')) {
            lines.back() += U'-';
            continue;
        }
        // The question mark stands for a quad beyond the text's letters, so that the comparison
        // fails with a readable line instead of reading past the end.
        lines.back() += next < letters.size() ? letters[next++] : U'?';
    }
    return lines;
}

struct HyphenCase {
    const char* what;
    const char* text;
    std::vector<const char*> fit;  // the line is as wide as the widest of these, and a hair more
    std::vector<std::u32string> lines;
};

TEST(TextLayoutTest, AWordTooWideForItsLineIsHyphenatedAtASoftHyphenElseWhereItFills) {
    TextLayout layout(Font());
    std::vector<GlyphQuad> quads;
    // Uses a list of its own, so that measuring does not disturb the quads under test.
    const auto widthOf = [&](const char* text) {
        std::vector<GlyphQuad> scratch;
        return layout.Layout(text, {1.0f, 0.0f, Color::White()}, scratch).width;
    };
    const float word = widthOf("unwahrscheinlich");
    // In the second case "unwahr-" would fit as well, but the later break is wanted because it
    // fills the line better. In the third the rest of the word is itself too wide and must be
    // broken again.
    const HyphenCase cases[] = {
        {"fits: the soft hyphens stay unseen",
         "Leider un\u00adwahr\u00adschein\u00adlich",
         {"unwahrscheinlich"},
         {U"Leider", U"unwahrscheinlich"}},
        {"at the widest soft hyphen that fits",
         "un\u00adwahr\u00adschein\u00adlich",
         {"unwahrschein-", "lich"},
         {U"unwahrschein-", U"lich"}},
        {"again on the next line",
         "un\u00adwahr\u00adschein\u00adlich",
         {"unwahr-", "schein-"},
         {U"unwahr-", U"schein-", U"lich"}},
        {"no soft hyphen: as many letters as fit",
         "unwahrscheinlich",
         {"unwahrsch-", "einlich"},
         {U"unwahrsch-", U"einlich"}},
    };
    for (const auto& c : cases) {
        float width = 0.0f;
        for (const char* line : c.fit) width = std::max(width, widthOf(line));
        // The extra hundredth keeps rounding from pushing a line that just fits over the limit.
        TextStyle style{1.0f, width + 0.01f, Color::White()};
        style.hyphenate = true;
        quads.clear();
        const TextMetrics m = layout.Layout(c.text, style, quads);
        EXPECT_FALSE(m.overflow) << c.what;
        // Derived from the expected lines: three lines, or a first line ending in a dash, mean a
        // hyphen was added. The first case has two lines and ends the first in r, so it expects
        // false.
        EXPECT_EQ(m.hyphenated, c.lines.size() > 2 || c.lines[0].back() == U'-') << c.what;
        EXPECT_LE(m.width, style.wrapWidth + 1e-4f) << c.what;
        EXPECT_EQ(LinesOf(c.text, quads), c.lines) << c.what;
    }
    // Without hyphenation the word overflows whole, and the soft hyphens still take no room.
    TextStyle style{1.0f, word * 0.5f, Color::White()};
    quads.clear();
    const TextMetrics whole = layout.Layout("un\u00adwahr\u00adschein\u00adlich", style, quads);
    EXPECT_TRUE(whole.overflow);
    EXPECT_NEAR(whole.width, word, 1e-4f);
    // The word's 16 letters and nothing else: neither the soft hyphens nor an added dash makes a
    // quad.
    EXPECT_EQ(quads.size(), 16u);
}

TEST(TextLayoutTest, BalancedLinesLeaveNoWordAlone) {
    TextLayout layout(Font());
    std::vector<GlyphQuad> greedy, balanced;
    const std::string text = "We hope you like it a lot!";
    const float wide = layout.Layout(text, {1.0f, 0.0f, Color::White()}, greedy).width;
    greedy.clear();
    // Narrow enough to push the last word off the first line, yet wide enough for two lines, which
    // the check of g.lines confirms before the two layouts are compared.
    TextStyle style{1.0f, wide * 0.85f, Color::White()};
    const TextMetrics g = layout.Layout(text, style, greedy);
    style.balance = true;
    const TextMetrics b = layout.Layout(text, style, balanced);
    ASSERT_EQ(g.lines, 2);
    EXPECT_EQ(b.lines, 2);
    const auto lastLineLetters = [](const std::vector<GlyphQuad>& quads) {
        const std::vector<int> lines = LineOfEachQuad(quads);
        return std::count(lines.begin(), lines.end(), lines.back());
    };
    EXPECT_EQ(lastLineLetters(greedy), 4);  // "lot!" alone
    // The last line could be "lot!" with 4 quads, "a lot!" with 5, "it a lot!" with 7 or "like it
    // a lot!" with 11, so at least 8 means that "like" or an earlier word starts it.
    EXPECT_GE(lastLineLetters(balanced), 8);
    // The reported width is that of the widest line, which shrinks when the words are shared out
    // more evenly.
    EXPECT_LT(b.width, g.width);
}

TEST(TextLayoutTest, LeftAlignedLinesShareTheLeftEdge) {
    TextLayout layout(Font());
    std::vector<GlyphQuad> quads;
    TextStyle style{1.0f, 6.0f, Color::White()};
    style.align = TextAlign::Left;
    layout.Layout("Music\nSound effects", style, quads);
    const std::vector<int> lines = LineOfEachQuad(quads);
    // If there were no second line, find would return the end and this would equal the number of
    // quads, which the next check catches before it is used as an index.
    const auto second = std::find(lines.begin(), lines.end(), 1) - lines.begin();
    ASSERT_LT(second, static_cast<long>(quads.size()));
    EXPECT_NEAR(quads[0].x0, quads[static_cast<std::size_t>(second)].x0, 0.08f);
    // The block is 6 wide and centred on the origin, so its left edge is at -3. The tolerance
    // covers the small gap between that edge and the ink of a letter.
    EXPECT_NEAR(quads[0].x0, -3.0f, 0.15f);
}

TEST(TextLayoutTest, LinesInATriangleFollowItsEdges) {
    TextLayout layout(Font());
    std::vector<GlyphQuad> quads;
    TextStyle style{1.0f, 14.0f, Color::White()};
    // The wrap width of 14 is now the triangle's top side, and this is its height: the top lies at
    // 12 / 3 = 4 and the tip at -8.
    style.triangleHeight = 12.0f;
    const TextMetrics m = layout.Layout("one two three four five six seven", style, quads);
    EXPECT_FALSE(m.overflow);
    EXPECT_GE(m.lines, 2);
    // Every letter lies inside the triangle: top side at h/3, tip at -2h/3, half width shrinking downwards.
    for (const GlyphQuad& q : quads) {
        // The triangle narrows downwards, so a letter's lower edge is where it has the least room.
        const float bottom = std::min(q.y0, q.y1);
        EXPECT_LE(std::max(q.y0, q.y1), 4.0f + 0.3f);
        // Half the width at that height: 7 at the top, 3.5 at y = -2 and 0 at the tip.
        const float half = 7.0f * (bottom + 8.0f) / 12.0f;
        EXPECT_LE(std::fabs(q.x0), half + 0.05f);
        EXPECT_LE(std::fabs(q.x1), half + 0.05f);
    }
    // A longer text no longer fits at this size: the layout says so, so that the caller shrinks it.
    std::string longer;
    for (int i = 0; i < 8; ++i) longer += "one two three four five six seven ";
    quads.clear();
    EXPECT_TRUE(layout.Layout(longer, style, quads).overflow);
}

TEST(RichTextTest, TagsTintTheLabelsOwnColour) {
    std::vector<StyledChar> chars;
    // A tag multiplies the label's colour instead of replacing it, so a white tag leaves 0.2, 0.4,
    // 0.6 as they are and a zero alpha hides b. Tags left open are accepted.
    ParseRichText("<color=#FFFFFFFF>a<color=#FFFFFF00>b", {0.2f, 0.4f, 0.6f, 1.0f}, chars);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_FLOAT_EQ(chars[0].color.r, 0.2f);
    EXPECT_FLOAT_EQ(chars[0].color.b, 0.6f);
    EXPECT_FLOAT_EQ(chars[0].color.a, 1.0f);
    EXPECT_FLOAT_EQ(chars[1].color.a, 0.0f);
}

TEST(TextLayoutTest, TransparentLettersTakeTheirRoomButMakeNoQuads) {
    TextLayout layout(Font());
    std::vector<GlyphQuad> visible, hidden;
    const TextMetrics a = layout.Layout("Yes definitely", {1.0f, 0.0f, Color::White()}, visible);
    // From the tag on the letters are transparent, yet the width counts them, so the three letters
    // still shown stand where they would in the fully visible text.
    const TextMetrics b = layout.Layout("Yes<color=#FFFFFF00> definitely", {1.0f, 0.0f, Color::White()}, hidden);
    EXPECT_FLOAT_EQ(a.width, b.width);
    EXPECT_EQ(visible.size(), 13u);  // the space makes no quad
    ASSERT_EQ(hidden.size(), 3u);
    for (std::size_t i = 0; i < hidden.size(); ++i) EXPECT_FLOAT_EQ(hidden[i].x0, visible[i].x0);
}

TEST(TextLayoutTest, ExplicitLineBreaksStartNewLines) {
    TextLayout layout(Font());
    std::vector<GlyphQuad> quads;
    // The empty line between the two breaks counts as a line.
    EXPECT_EQ(layout.Layout("Ask\nagain\n\nlater", {1.0f, 0.0f, Color::White()}, quads).lines, 4);
}

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, which the caller reports as a failure.
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every glyph of the shipped texts is in the atlas: too small an atlas drops glyphs silently.
TEST(FontAtlasTest, HoldsEveryCharacterOfTheShippedTexts) {
    const FontAtlas& font = Font();
    EXPECT_GT(font.glyphCount(), 400u);
    EXPECT_GT(font.pixelHeight(), 40.0f);
    const std::string folder = std::string(LUMORA_TEST_DATA);
    for (const char* file : {"RawAssets/localizedText_ENGLISH.json", "RawAssets/localizedText_GERMAN.json",
                             "RawAssets/localizedText_RUSSIAN.json", "RawAssets/localizedText_ITALIAN.json",
                             "RawAssets/localizedText_SPANISH.json", "RawAssets/localizedText_FRENCH.json",
                             "RawAssets/localizedText_PORTUGUESE.json", "RawAssets/localizedText_TURKISH.json"}) {
        const std::string text = ReadFile(folder + "/" + file);
        ASSERT_FALSE(text.empty()) << file;
        std::vector<StyledChar> chars;
        // The whole JSON file is parsed, not just its values, so its keys, quotes and braces need
        // glyphs too. Well-formed colour tags drop out here.
        ParseRichText(text, Color::White(), chars);
        for (const auto& c : chars) {
            // These lay out the file itself and need no glyph.
            if (c.codePoint == U'\n' || c.codePoint == U'\r' || c.codePoint == U'\t') continue;
            EXPECT_TRUE(font.Has(c.codePoint)) << file << ": U+" << std::hex << static_cast<unsigned>(c.codePoint);
        }
    }
    // The parser puts this character in place of bad bytes, so it needs a glyph even if no shipped
    // text contains it.
    EXPECT_TRUE(font.Has(0xFFFD));
}

// The glyphs are packed into a wide square, of which the atlas keeps only the rows they take, rounded
// up to a power of two: each glyph's box lies inside it, and it is no taller than that.
TEST(FontAtlasTest, KeepsOnlyTheRowsItsGlyphsTake) {
    const FontAtlas& font = Font();
    float lowest = 0.0f;
    // Both ends of a range belong to it. Code points the font lacks are skipped.
    for (const auto& [first, last] : FontAtlas::Ranges())
        for (char32_t cp = first; cp <= last; ++cp)
            if (font.Has(cp)) {
                const Glyph& g = font.Find(cp);
                EXPECT_LE(g.u1, static_cast<float>(font.width())) << "U+" << std::hex << static_cast<unsigned>(cp);
                lowest = std::max(lowest, g.v1);
            }
    EXPECT_LE(lowest, static_cast<float>(font.height()));
    // Rounding up to a power of two less than doubles the height: glyphs reaching row 700 need
    // 1024 rows, and 1400 > 1024 passes, whereas 2048 rows would fail.
    EXPECT_GT(2.0f * lowest, static_cast<float>(font.height()));
    EXPECT_LT(font.height(), font.width());
    // One value a pixel.
    EXPECT_EQ(font.pixels().size(), static_cast<std::size_t>(font.width()) * font.height());
}

TEST(FontAtlasTest, AMissingFontIsAnErrorNotACrash) {
    std::string error;
    // A failed load returns null and names the path in the error text.
    EXPECT_EQ(FontAtlas::Load("/no/such/font.ttf", 56.0f, &error), nullptr);
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
    // Without glyphs, text simply takes no room.
    const auto empty = FontAtlas::Empty();
    TextLayout layout(*empty);
    std::vector<GlyphQuad> quads;
    EXPECT_FLOAT_EQ(layout.Layout("hello", {1.0f, 0.0f, Color::White()}, quads).width, 0.0f);
    EXPECT_TRUE(quads.empty());
}

}  // namespace
}  // namespace RenderTest

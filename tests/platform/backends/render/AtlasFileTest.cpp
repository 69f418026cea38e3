// The baked atlases' file: what the build baked is what painting gives, byte for byte, and a file that
// is damaged, of another version or baked from another font is refused with its reason.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "AtlasCompare.h"
#include "platform/backends/render/AtlasFile.h"
#include "platform/backends/render/PieceWork.h"

namespace {

using Platform::Render::AtlasFile;
using Platform::Render::FontAtlas;
using Platform::Render::FontIdentity;
using Platform::Render::SpriteAtlas;

// Holds the baked file against atlases painted on the spot, then hands the reader altered copies
// of its bytes and expects null with an exact reason for each. Other tests write files in memory
// with different optional parts and read them back, ask for files that do not exist, and check the
// identity that ties an atlas to its font. The baked file and the default font must both be on
// disk for the tests to pass.
const std::string kBuiltFile = std::string(LUMORA_BUILT_DATA) + "/Atlases/Interface.atlas";

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size before they index into it.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

FontIdentity DefaultFont() {
    FontIdentity identity;
    // EXPECT rather than ASSERT, because a fatal check cannot be used in a function that returns a
    // value; after a failure the identity is still returned.
    EXPECT_TRUE(FontIdentity::OfFile(FontAtlas::kDefaultFontPath, &identity));
    return identity;
}

TEST(AtlasFileTest, TheBuiltFileHoldsWhatPaintingGives) {
    std::string why;
    const auto baked = AtlasFile::Load(kBuiltFile, FontAtlas::kDefaultFontPath, &why);
    ASSERT_NE(baked, nullptr) << kBuiltFile << " " << why;
    RenderTest::ExpectSameSprites(*baked->sprites, *SpriteAtlas::Paint());
    std::string error;
    const auto painted = FontAtlas::Load(FontAtlas::kDefaultFontPath, FontAtlas::kPixelHeight, &error);
    ASSERT_NE(painted, nullptr) << error;
    RenderTest::ExpectSameFont(*baked->font, *painted);
}

TEST(AtlasFileTest, RefusesDamagedAndMismatchedFiles) {
    const std::vector<std::uint8_t> good = ReadAll(kBuiltFile);
    // Keeps the edits below inside the buffer: the furthest one writes four bytes at offset 56 and
    // so ends at 60.
    ASSERT_GT(good.size(), 64u);
    const FontIdentity font = DefaultFont();
    // The untouched bytes must be accepted first, or the refusals below could have some other
    // cause than the change made. The null shows that asking for the reason is optional.
    ASSERT_NE(AtlasFile::Read(good, font, nullptr), nullptr);

    // Takes the bytes by value, so each case gets its own altered copy and the good file stays
    // whole for the next one.
    auto patchInt = [](std::vector<std::uint8_t> bytes, std::size_t at, std::int32_t value) {
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    // The header: 8 bytes of magic, the version, the font size asked for, the parts, 4 bytes unused,
    // the file's size, the font's size and hash; then the sprite atlas's width and height, and the length
    // of its coded pixels.
    constexpr std::size_t kVersionAt = 8, kPartsAt = 16, kSpriteWidthAt = 48, kCodedAt = 56;
    // One input for the reader: the bytes, the identity of the font they are read against, and the
    // exact text expected as the reason.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        FontIdentity font;
        const char* reason;
    };
    std::vector<std::uint8_t> badMagic = good;
    badMagic[0] = 'X';
    // Each entry spoils one thing, so the reason shows which check refused it. The two cut files
    // keep the header's record of the full size while holding fewer bytes. The two font cases
    // leave the file alone and change either the size or one bit of the hash, so a mismatch in
    // just one of them must be enough.
    const std::vector<Case> cases = {
        {"empty", {}, font, "is not an atlas file"},
        {"shorter than its header", {good.begin(), good.begin() + 20}, font, "is not an atlas file"},
        {"another kind of file", badMagic, font, "is not an atlas file"},
        {"another version", patchInt(good, kVersionAt, AtlasFile::kVersion + 1), font, "is of another version"},
        {"parts this version does not know", patchInt(good, kPartsAt, 8), font, "is of another version"},
        {"claiming fewer parts than it holds", patchInt(good, kPartsAt, AtlasFile::kSpriteLevels), font, "is damaged"},
        {"cut in half",
         {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2)},
         font,
         "is truncated"},
        {"its last byte lost", {good.begin(), good.end() - 1}, font, "is truncated"},
        {"baked from a font of another size", good, {font.size + 1, font.hash}, "was baked from another font"},
        {"baked from other bytes", good, {font.size, font.hash ^ 1}, "was baked from another font"},
        {"a size that claims too much", patchInt(good, kSpriteWidthAt, 1 << 20), font, "is damaged"},
        {"a size of nothing", patchInt(good, kSpriteWidthAt, 0), font, "is damaged"},
        {"a smaller size", patchInt(good, kSpriteWidthAt, 1000), font, "is damaged"},
        {"pixels coded past the end", patchInt(good, kCodedAt, 1 << 30), font, "is damaged"},
        {"fewer coded pixels than the picture", patchInt(good, kCodedAt, 8), font, "is damaged"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by the one before cannot pass for this one's.
        std::string why;
        EXPECT_EQ(AtlasFile::Read(c.bytes, c.font, &why), nullptr) << c.what;
        EXPECT_EQ(why, c.reason) << c.what;
    }
}

TEST(AtlasFileTest, TheSpritesAloneReadBackWithTheStarFieldAndLevelsMadeAtLoad) {
    const auto painted = SpriteAtlas::Paint();
    std::string error;
    const auto font = FontAtlas::Load(FontAtlas::kDefaultFontPath, FontAtlas::kPixelHeight, &error);
    ASSERT_NE(font, nullptr) << error;
    const FontIdentity identity = DefaultFont();
    const std::vector<std::uint8_t> withStars = AtlasFile::Write(*painted, *font, identity, AtlasFile::kStarField);
    const std::vector<std::uint8_t> withoutStars = AtlasFile::Write(*painted, *font, identity, 0);
    // Blank, the star field codes into a few bytes.
    EXPECT_LT(withoutStars.size() + 10000, withStars.size()) << "the star field is left out of the file";
    using P = AtlasFile::Parts;
    // The four combinations of the two flags: neither, each alone, and both. Whatever the file
    // leaves out has to be made on reading, so all four must end in the same sprites.
    for (const std::uint32_t parts :
         {0u, static_cast<std::uint32_t>(P::kSpriteLevels), static_cast<std::uint32_t>(P::kStarField),
          static_cast<std::uint32_t>(P::kStarField | P::kSpriteLevels)}) {
        const std::vector<std::uint8_t> bytes = AtlasFile::Write(*painted, *font, identity, parts);
        std::string why;
        const auto baked = AtlasFile::Read(bytes, identity, &why);
        ASSERT_NE(baked, nullptr) << "parts " << parts << ": " << why;
        // Write is given the font each time, but these flags do not ask for it, so none comes
        // back.
        EXPECT_EQ(baked->font, nullptr) << "parts " << parts;
        RenderTest::ExpectSameSprites(*baked->sprites, *painted);
        // Left to pieces run in short slices, what is made at load comes out the same.
        Platform::Render::PieceWork later;
        const auto sliced = AtlasFile::Read(bytes, identity, &why, &later);
        ASSERT_NE(sliced, nullptr) << "parts " << parts << ": " << why;
        // With a budget of zero and a clock that stands at 0, the loop ends only when RunFor
        // reports that nothing is left. The sprites are compared after that, as until then some of
        // their work may still be waiting.
        while (!later.RunFor(0.0, [] { return 0.0; })) {
        }
        RenderTest::ExpectSameSprites(*sliced->sprites, *painted);
    }
}

TEST(AtlasFileTest, LoadSaysWhenTheFileOrTheFontIsMissing) {
    std::string why;
    EXPECT_EQ(AtlasFile::Load("/no/such/Interface.atlas", FontAtlas::kDefaultFontPath, &why), nullptr);
    EXPECT_EQ(why, "is missing");
    // The atlas file itself is good here; without the font there is nothing to compare its
    // recorded identity with, so loading must still fail.
    EXPECT_EQ(AtlasFile::Load(kBuiltFile, "/no/such/font.ttf", &why), nullptr);
    EXPECT_NE(why.find("the font /no/such/font.ttf cannot be read"), std::string::npos) << why;
}

TEST(AtlasFileTest, TheFontsIdentityFollowsEveryByte) {
    std::vector<std::uint8_t> bytes = ReadAll(FontAtlas::kDefaultFontPath);
    // An empty vector has no middle byte to change below.
    ASSERT_FALSE(bytes.empty());
    const FontIdentity original = FontIdentity::Of(bytes);
    EXPECT_EQ(original.size, bytes.size());
    // Flips a single bit and keeps the length, so the size stays equal and only the hash can tell
    // the two fonts apart.
    bytes[bytes.size() / 2] ^= 0x01;
    EXPECT_NE(FontIdentity::Of(bytes), original);
}

}  // namespace

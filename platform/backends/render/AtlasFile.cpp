// The baked atlases' file: a header (magic, version, whole size, the font's identity), then each
// atlas's pixels, levels and table, in the byte order of the machines that build and run the game
// (little-endian: x86, ARM and wasm alike). Pictures are stored run-length coded by whole pixels: the
// atlases are mostly blank between their sprites and glyphs, and a host that sends files as they are
// would otherwise send megabytes of zeros.
#include "platform/backends/render/AtlasFile.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/FileBytes.h"
#include "platform/backends/render/PieceWork.h"

namespace Platform::Render {

namespace {

// Serializes the sprite and font atlases into one byte vector and rebuilds them from it. Write
// drives a Writer, whose PutImage run-length codes the pixels, and Read drives a Reader through
// the same fields in the same order, so a change to one side needs its match in the other. The
// main sprite picture is not decoded while parsing: TakeImage checks and copies its packets, and
// an ImageDecode job expands them piece by piece, at once or whenever the caller runs the work.
// Load reads both files and gives Read the font's identity to compare with the header's.
constexpr char kMagic[8] = {'L', 'U', 'M', 'A', 'T', 'L', 'A', 'S'};
// What a level or an atlas may claim, so that a damaged size cannot ask for gigabytes.
constexpr int kMaxSide = 8192;
// A packet's 16-bit head: the top bit says "one pixel repeated", the rest the count less one.
constexpr std::uint16_t kRepeat = 0x8000;
// The most that 15 bits can count once one is subtracted: 32768 pixels are stored as 0x7FFF, which
// leaves the repeat bit free.
constexpr std::size_t kMaxPacket = 0x8000;

// Appends values to a growing vector exactly as they lie in memory, so the layout of each type
// passed to Put is part of the file format.
class Writer {
public:
    template <typename T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), p, p + sizeof value);
    }
    void PutBytes(const std::vector<std::uint8_t>& data) { bytes.insert(bytes.end(), data.begin(), data.end()); }
    // Codes one image as width, height, coded length and packets. The pixels A A A B C become the
    // head 0x8002 with one A, then the head 0x0001 with B and C.
    void PutImage(int width, int height, int channels, const std::vector<std::uint8_t>& pixels) {
        Put<std::int32_t>(width);
        Put<std::int32_t>(height);
        // An offset rather than a pointer, because the vector may move its storage while the
        // packets are appended.
        const std::size_t at = bytes.size();
        Put<std::uint32_t>(0);  // the coded length, known at the end
        const auto c = static_cast<std::size_t>(channels);
        const std::size_t count = pixels.size() / c;
        const std::uint8_t* p = pixels.data();
        auto same = [&](std::size_t a, std::size_t b) { return std::memcmp(p + a * c, p + b * c, c) == 0; };
        for (std::size_t i = 0; i < count;) {
            std::size_t run = 1;
            while (i + run < count && run < kMaxPacket && same(i, i + run)) ++run;
            if (run >= 2) {
                Put<std::uint16_t>(static_cast<std::uint16_t>(kRepeat | (run - 1)));
                bytes.insert(bytes.end(), p + i * c, p + (i + 1) * c);
                i += run;
                continue;
            }
            // Literal pixels up to the next pair of equal ones.
            std::size_t literal = 1;
            // The last pixel has no neighbour to compare with, so it joins the literal run if
            // there is room.
            while (i + literal < count && literal < kMaxPacket &&
                   !(i + literal + 1 < count && same(i + literal, i + literal + 1)))
                ++literal;
            Put<std::uint16_t>(static_cast<std::uint16_t>(literal - 1));
            bytes.insert(bytes.end(), p + i * c, p + (i + literal) * c);
            i += literal;
        }
        const auto coded = static_cast<std::uint32_t>(bytes.size() - at - sizeof(std::uint32_t));
        std::memcpy(bytes.data() + at, &coded, sizeof coded);
    }
    void PutLevels(int channels, const std::vector<MipLevel>& levels) {
        Put<std::uint32_t>(static_cast<std::uint32_t>(levels.size()));
        for (const MipLevel& m : levels) PutImage(m.width, m.height, channels, m.pixels);
    }
    std::vector<std::uint8_t> bytes;
};

std::size_t ImageSize(int width, int height, int channels) {
    return static_cast<std::size_t>(width) * height * static_cast<std::size_t>(channels);
}

// Decodes packets that Reader::TakeImage has checked, appending to the pixels, so that it can stop
// and go on: each texel is written once, and the memory behind it is touched only then.
class RunDecoder {
public:
    // Owns its packets, so decoding can go on after the file's bytes have been freed.
    RunDecoder(std::vector<std::uint8_t> coded, int channels)
        : coded_(std::move(coded)), c_(static_cast<std::size_t>(channels)) {}
    // Whole packets until `pixels` holds at least `bytes`, or the packets end.
    void DecodeUntil(std::vector<std::uint8_t>& pixels, std::size_t bytes) {
        // Stopping only between packets can overshoot the target by just under 32768 x 4 = 131072
        // bytes with four channels. The next call takes that into account, since it looks at the
        // size reached so far.
        while (at_ < coded_.size() && pixels.size() < bytes) {
            std::uint16_t head = 0;
            // Copied rather than read through a cast, because a packet may start at an odd offset:
            // a one-channel repeat takes 3 bytes.
            std::memcpy(&head, coded_.data() + at_, sizeof head);
            at_ += sizeof head;
            // Drops the repeat bit and undoes the subtracted one: 0x8002 gives 3.
            const std::size_t n = (head & ~kRepeat) + 1u;
            const std::uint8_t* in = coded_.data() + at_;
            if (!(head & kRepeat)) {
                pixels.insert(pixels.end(), in, in + n * c_);
                at_ += n * c_;
                continue;
            }
            at_ += c_;
            // Most repeats are of blank texels, one fill; others a copy a texel.
            if (std::all_of(in, in + c_, [&](std::uint8_t b) { return b == in[0]; })) {
                pixels.resize(pixels.size() + n * c_, in[0]);
            } else {
                for (std::size_t k = 0; k < n; ++k) pixels.insert(pixels.end(), in, in + c_);
            }
        }
    }

private:
    std::vector<std::uint8_t> coded_;
    std::size_t c_;
    std::size_t at_ = 0;
};

// An image decoded in pieces.
class ImageDecode final : public PieceWork::Job {
public:
    // Keeps a reference to the vector, which must outlive the job. Reserving the full size up
    // front means that appending does not move the texels already written.
    ImageDecode(RunDecoder decoder, std::vector<std::uint8_t>& pixels, std::size_t size)
        : decoder_(std::move(decoder)), pixels_(pixels), size_(size) {
        pixels_.clear();
        pixels_.reserve(size);
    }
    // Rounds up, so one byte more than a full piece makes a second piece.
    int pieces() const override { return static_cast<int>((size_ + kTexelBytesAPiece - 1) / kTexelBytesAPiece); }
    void Run(int piece) override {
        // The target is cumulative, not a range: piece 2 decodes until three pieces' worth of
        // bytes exist, capped at the image's size. Pieces share the decoder's position and the
        // vector, so they must not run at the same time.
        decoder_.DecodeUntil(pixels_, std::min(size_, (static_cast<std::size_t>(piece) + 1) * kTexelBytesAPiece));
    }

private:
    RunDecoder decoder_;
    std::vector<std::uint8_t>& pixels_;
    std::size_t size_;
};

// Walks the bytes from front to back and refuses to step past their end. It holds only a
// reference, so the vector must outlive it. After a false return the cursor may already stand
// beyond part of the item, so the caller has to give up rather than try again.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    template <typename T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        // The cursor never exceeds the size, so the subtraction cannot wrap around.
        if (bytes_.size() - at_ < sizeof value) return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }
    bool GetImage(int channels, int& width, int& height, std::vector<std::uint8_t>& pixels) {
        std::vector<std::uint8_t> coded;
        if (!TakeImage(channels, width, height, coded)) return false;
        const std::size_t size = ImageSize(width, height, channels);
        pixels.clear();
        pixels.reserve(size);
        RunDecoder(std::move(coded), channels).DecodeUntil(pixels, size);
        return true;
    }
    // The next image's packets, checked to fill exactly its size, for decoding later (RunDecoder).
    bool TakeImage(int channels, int& width, int& height, std::vector<std::uint8_t>& coded) {
        std::int32_t w = 0, h = 0;
        // The sides are checked before they are multiplied or anything is allocated; the largest
        // image let through has 8192 x 8192 x 4 = 268435456 bytes.
        if (!Get(w) || !Get(h) || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
        std::uint32_t length = 0;
        if (!Get(length) || bytes_.size() - at_ < length) return false;
        const auto c = static_cast<std::size_t>(channels);
        const std::size_t size = ImageSize(w, h, channels);
        const std::uint8_t* in = bytes_.data() + at_;
        const std::uint8_t* const end = in + length;
        // A dry run adds up what the packets would produce, which is why RunDecoder needs no
        // bounds checks. For a one-channel image of 4 x 1, the heads 0x8002 and 0x0000 give 3 + 1
        // = 4 and pass; a further packet would be refused.
        std::size_t made = 0;
        while (in < end) {
            if (end - in < 2) return false;
            std::uint16_t head = 0;
            std::memcpy(&head, in, sizeof head);
            in += sizeof head;
            const std::size_t n = (head & ~kRepeat) + 1u;
            if (size - made < n * c) return false;
            const std::size_t body = (head & kRepeat) ? c : n * c;
            if (static_cast<std::size_t>(end - in) < body) return false;
            in += body;
            made += n * c;
        }
        // Too few pixels are refused as well, or the vector would end up smaller than its width
        // and height claim.
        if (made != size) return false;
        coded.assign(bytes_.data() + at_, end);
        at_ += length;
        width = w;
        height = h;
        return true;
    }
    bool GetLevels(int channels, std::vector<MipLevel>& levels) {
        std::uint32_t count = 0;
        // Halving a side of 8192 down to 1 takes 13 steps, so 16 has room for a full chain and
        // still bounds the resize.
        if (!Get(count) || count > 16) return false;
        levels.resize(count);
        for (MipLevel& m : levels)
            if (!GetImage(channels, m.width, m.height, m.pixels)) return false;
        return true;
    }
    bool done() const { return at_ == bytes_.size(); }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// Stored as one block of 48 bytes without padding: the magic and the four 32-bit fields end at
// offset 24, where the 64-bit ones are aligned.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t pixelHeight;  // the font size asked for, in pixels
    // Bits for what the file carries. Read rebuilds the star field and the sprite levels when
    // their bits are clear, but without the font bit it returns no font atlas.
    std::uint32_t parts;
    std::uint32_t reserved;
    std::uint64_t fileSize;
    std::uint64_t fontSize;
    std::uint64_t fontHash;
};

}  // namespace

FontIdentity FontIdentity::Of(const std::vector<std::uint8_t>& bytes) {
    // FNV-1a over the whole file: a changed font changes it, and it costs well under a millisecond.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // The exclusive or must come before the multiplication, and the unsigned product wraps by
    // design. An empty file keeps the starting value.
    for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ull;
    return {bytes.size(), hash};
}

// On failure the identity is left as it was.
bool FontIdentity::OfFile(const std::string& path, FontIdentity* identity) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes) return false;
    *identity = Of(*bytes);
    return true;
}

std::vector<std::uint8_t> AtlasFile::Write(const SpriteAtlas& sprites, const FontAtlas& font, const FontIdentity& from,
                                           std::uint32_t parts) {
    Writer w;
    // Zeroed, so the reserved field has a fixed value. The file size also goes out as zero and is
    // patched in once everything has been appended.
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.pixelHeight = static_cast<std::uint32_t>(FontAtlas::kPixelHeight);
    header.parts = parts;
    header.fontSize = from.size;
    header.fontHash = from.hash;
    w.Put(header);

    if (parts & kStarField) {
        w.PutImage(sprites.width_, sprites.height_, 4, sprites.pixels_);
    } else {
        // Cleared in a copy, so the atlas passed in stays unchanged.
        std::vector<std::uint8_t> pixels = sprites.pixels_;
        SpriteAtlas::ClearPicture(pixels, sprites.width_, SpriteAtlas::kStarField);
        w.PutImage(sprites.width_, sprites.height_, 4, pixels);
    }
    // An empty list still writes its count of zero, so the fields that follow are found the same
    // way with or without levels.
    w.PutLevels(4, (parts & kSpriteLevels) ? sprites.levels_ : std::vector<MipLevel>{});
    w.Put<std::uint32_t>(static_cast<std::uint32_t>(sprites.sprites_.size()));
    for (const std::string& name : sprites.Names()) {
        const SpriteInfo& info = sprites.sprites_.at(name);
        // The length comes first and no terminator follows; Read refuses names longer than 256
        // bytes.
        w.Put<std::uint32_t>(static_cast<std::uint32_t>(name.size()));
        w.bytes.insert(w.bytes.end(), name.begin(), name.end());
        // Read accepts only 0 to 3 here, so a further shape needs that check widened.
        w.Put<std::int32_t>(static_cast<std::int32_t>(info.shape));
        w.Put(info.uv);
        w.Put(info.cornerRadius);
    }

    // Without the font the file ends after the sprite table, and Read then refuses any byte beyond
    // it.
    if (!(parts & kFont)) {
        const std::uint64_t size = w.bytes.size();
        std::memcpy(w.bytes.data() + offsetof(Header, fileSize), &size, sizeof size);
        return std::move(w.bytes);
    }
    w.Put(font.pixelHeight_);
    w.Put(font.ascent_);
    w.Put(font.descent_);
    w.Put(font.lineGap_);
    w.PutImage(font.width_, font.height_, 1, font.pixels_);
    w.PutLevels(1, font.levels_);
    w.Put(font.fallback_);
    // This counts the whole map while the loop below visits only Ranges(), so the two agree only
    // if each glyph lies in exactly one range.
    w.Put<std::uint32_t>(static_cast<std::uint32_t>(font.glyphs_.size()));
    // In code point order, so that the same atlas always gives the same file.
    for (const auto& [first, last] : FontAtlas::Ranges())
        for (char32_t cp = first; cp <= last; ++cp) {
            auto it = font.glyphs_.find(cp);
            if (it == font.glyphs_.end()) continue;
            w.Put<std::uint32_t>(cp);
            w.Put(it->second);
        }

    const std::uint64_t size = w.bytes.size();
    std::memcpy(w.bytes.data() + offsetof(Header, fileSize), &size, sizeof size);
    return std::move(w.bytes);
}

// Returns null with the reason in `why` when the bytes do not fit. With `later`, the sprite pixels
// are not ready until the caller has run that work; without it they are finished on return. The
// font is decoded here in both cases.
std::unique_ptr<BakedAtlases> AtlasFile::Read(const std::vector<std::uint8_t>& bytes, const FontIdentity& font,
                                              std::string* why, PieceWork* later) {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return nullptr;
    };
    Reader r(bytes);
    Header header{};
    if (!r.Get(header) || std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) return fail("is not an atlas file");
    if (header.version != kVersion || header.pixelHeight != static_cast<std::uint32_t>(FontAtlas::kPixelHeight) ||
        (header.parts & ~static_cast<std::uint32_t>(kEverything)) != 0)
        return fail("is of another version");
    // Tested for equality, so surplus bytes at the end are refused too.
    if (header.fileSize != bytes.size()) return fail("is truncated");
    if (header.fontSize != font.size || header.fontHash != font.hash) return fail("was baked from another font");

    auto sprites = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
    std::uint32_t spriteCount = 0;
    std::vector<std::uint8_t> coded;
    if (!r.TakeImage(4, sprites->width_, sprites->height_, coded) || !r.GetLevels(4, sprites->levels_) ||
        !r.Get(spriteCount))
        return fail("is damaged");
    for (std::uint32_t i = 0; i < spriteCount; ++i) {
        std::uint32_t length = 0;
        std::string name;
        SpriteInfo info;
        std::int32_t shape = 0;
        // The limit is checked before the resize, so a damaged length cannot ask for a huge
        // string.
        if (!r.Get(length) || length > 256) return fail("is damaged");
        name.resize(length);
        for (char& c : name)
            if (!r.Get(c)) return fail("is damaged");
        if (!r.Get(shape) || !r.Get(info.uv) || !r.Get(info.cornerRadius) || shape < 0 || shape > 3)
            return fail("is damaged");
        info.shape = static_cast<SpriteShape>(shape);
        info.known = true;
        sprites->sprites_[name] = info;
    }
    if (!(header.parts & kSpriteLevels) && !sprites->levels_.empty()) return fail("is damaged");
    PieceWork now;
    PieceWork& work = later ? *later : now;
    // The jobs are added in the order they depend on each other: the packets are decoded, the star
    // field is painted over the result, and the levels are halved from the complete picture.
    work.Add(std::make_unique<ImageDecode>(RunDecoder(std::move(coded), 4), sprites->pixels_,
                                           ImageSize(sprites->width_, sprites->height_, 4)));
    if (!(header.parts & kStarField)) sprites->RepaintPicture(SpriteAtlas::kStarField, work);
    if (!(header.parts & kSpriteLevels))
        AddHalvedLevelPieces(sprites->pixels_, sprites->width_, sprites->height_, 4, sprites->levels_, work);
    // The jobs refer to the atlas's own vectors and may still be waiting after this call, even one
    // that fails on the font below, so the work is handed the shared pointer as well.
    work.Keep(sprites);
    // Holds the jobs only if the caller gave no `later`; otherwise it has nothing to run.
    now.RunAll();
    auto baked = std::make_unique<BakedAtlases>();
    if (!(header.parts & kFont)) {
        if (!r.done()) return fail("is damaged");
        baked->sprites = std::move(sprites);
        return baked;
    }

    auto atlas = std::shared_ptr<FontAtlas>(new FontAtlas());
    std::uint32_t glyphCount = 0;
    if (!r.Get(atlas->pixelHeight_) || !r.Get(atlas->ascent_) || !r.Get(atlas->descent_) || !r.Get(atlas->lineGap_) ||
        !r.GetImage(1, atlas->width_, atlas->height_, atlas->pixels_) || !r.GetLevels(1, atlas->levels_) ||
        !r.Get(atlas->fallback_) || !r.Get(glyphCount))
        return fail("is damaged");
    for (std::uint32_t i = 0; i < glyphCount; ++i) {
        std::uint32_t cp = 0;
        Glyph g;
        if (!r.Get(cp) || !r.Get(g)) return fail("is damaged");
        atlas->glyphs_[cp] = g;
    }
    if (!r.done()) return fail("is damaged");
    baked->sprites = std::move(sprites);
    baked->font = std::move(atlas);
    return baked;
}

// Takes the font's identity first, because an atlas cannot be matched without it. The reasons are
// phrased to follow the file's name, as in "is missing".
std::unique_ptr<BakedAtlases> AtlasFile::Load(const std::string& path, const std::string& fontPath, std::string* why,
                                              PieceWork* later) {
    FontIdentity font;
    if (!FontIdentity::OfFile(fontPath, &font)) {
        if (why) *why = "cannot be checked: the font " + fontPath + " cannot be read";
        return nullptr;
    }
    const auto bytes = ReadFileBytes(path);
    if (!bytes) {
        if (why) *why = FileReadable(path) ? "cannot be read" : "is missing";
        return nullptr;
    }
    return Read(*bytes, font, why, later);
}

}  // namespace Platform::Render

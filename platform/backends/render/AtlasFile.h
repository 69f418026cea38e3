// The baked atlases: the sprite and font atlases with their smaller levels and layout tables, written
// by the build (tools/atlasbake) so that start-up reads them with one read instead of painting them.
// A file is taken only for the font file it was baked from (its size and a hash of its bytes).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/render/FontAtlas.h"
#include "platform/backends/render/SpriteAtlas.h"

namespace Platform::Render {

struct FontIdentity {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const FontIdentity&) const = default;

    static FontIdentity Of(const std::vector<std::uint8_t>& bytes);
    // False when the file cannot be read.
    static bool OfFile(const std::string& path, FontIdentity* identity);
};

struct BakedAtlases {
    std::shared_ptr<const SpriteAtlas> sprites;
    std::shared_ptr<const FontAtlas> font;  // null when the file holds the sprites only
};

class AtlasFile {
public:
    // Raises the version whenever the layout of the file or what is baked into it changes.
    static constexpr std::uint32_t kVersion = 3;

    // What a file holds besides the sprites' table and the pixels of the smaller pictures. The
    // browser's download has room for those only: the star field is painted and the levels are made
    // at load, and the font is baked at start-up.
    enum Parts : std::uint32_t {
        kSpriteLevels = 1,
        kFont = 2,       // with its levels
        kStarField = 4,  // its pixels; blank in the file without it
        kEverything = kSpriteLevels | kFont | kStarField,
    };

    static std::vector<std::uint8_t> Write(const SpriteAtlas& sprites, const FontAtlas& font, const FontIdentity& from,
                                           std::uint32_t parts = kEverything);
    // Null, with `why`, when the bytes are not a complete file of this version baked from `font`.
    // What the file leaves out is painted at once, or by `later` (see SpriteAtlas::RepaintPicture).
    static std::unique_ptr<BakedAtlases> Read(const std::vector<std::uint8_t>& bytes, const FontIdentity& font,
                                              std::string* why, PieceWork* later = nullptr);
    // Reads `path` in one read; null, with `why`, when it is missing or does not fit `fontPath`.
    static std::unique_ptr<BakedAtlases> Load(const std::string& path, const std::string& fontPath, std::string* why,
                                              PieceWork* later = nullptr);
};

}  // namespace Platform::Render

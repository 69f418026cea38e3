// The atlases the renderer draws with, made once a process for each baked file and font: read from
// the file the build baked, or, when that is missing or does not fit the font, painted as before.
#pragma once

#include <memory>
#include <string>

#include "platform/backends/render/FontAtlas.h"
#include "platform/backends/render/SpriteAtlas.h"

namespace Platform::Render {

struct Atlases {
    std::shared_ptr<const SpriteAtlas> sprites;
    std::shared_ptr<const FontAtlas> font;  // null when the font is missing or unreadable
    std::string fontProblem;                // why the font is null
    std::string bakedProblem;               // why the baked file was not taken; empty when it was
};

class SharedAtlases {
public:
    // Where a data folder keeps the baked file.
    static constexpr const char* kRelativePath = "/Atlases/Interface.atlas";

    // From any thread; the first caller for a pair makes the atlases, the others wait for them. An
    // empty `bakedPath` paints them. With `later`, what the baked file leaves out is painted in its
    // pieces, which must be done before the atlases are used.
    static Atlases Get(const std::string& bakedPath, const std::string& fontPath, PieceWork* later = nullptr);
    // Lets the pair's atlases go once their last user drops them; a later Get makes them again.
    static void Forget(const std::string& bakedPath, const std::string& fontPath);
    // The baked file in `dataFolder` (an installed game's), else the one this build made.
    static std::string Find(const std::string& dataFolder);
};

}  // namespace Platform::Render

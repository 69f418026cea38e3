// Bakes the renderer's atlases at build time: paints the sprites and bakes the font with the
// renderer's own code, and writes them with their levels and tables into one file that start-up reads.
// Usage: lumora_atlasbake [--sprites-only] FONT OUT
//   --sprites-only: the sprites' table and their pixels but the star field's, which is painted at
//                   load, for a download that has no room for more
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backends/render/AtlasFile.h"

int main(int argc, char** argv) {
    using namespace Platform::Render;
    const bool spritesOnly = argc == 4 && std::string(argv[1]) == "--sprites-only";
    if (argc != 3 && !spritesOnly) {
        std::fprintf(stderr, "usage: lumora_atlasbake [--sprites-only] FONT OUT\n");
        return 2;
    }
    const std::string fontPath = argv[argc - 2], out = argv[argc - 1];
    FontIdentity identity;
    std::string error;
    const auto font = FontAtlas::Load(fontPath, FontAtlas::kPixelHeight, &error);
    if (!font || !FontIdentity::OfFile(fontPath, &identity)) {
        std::fprintf(stderr, "lumora_atlasbake: %s\n", error.empty() ? "cannot read the font" : error.c_str());
        return 1;
    }
    const std::vector<std::uint8_t> bytes =
        AtlasFile::Write(*SpriteAtlas::Paint(), *font, identity, spritesOnly ? 0u : AtlasFile::kEverything);
    // Written beside and renamed, so that an interrupted build never leaves half a file in place.
    const std::string partial = out + ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
            std::fprintf(stderr, "lumora_atlasbake: cannot write %s\n", partial.c_str());
            return 1;
        }
    }
    if (std::rename(partial.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "lumora_atlasbake: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

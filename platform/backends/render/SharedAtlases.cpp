// The process's atlases, keyed by the baked file and the font they come from.
#include "platform/backends/render/SharedAtlases.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/FileBytes.h"
#include "platform/backends/render/AtlasFile.h"

#ifndef LUMORA_BUILT_DATA
#define LUMORA_BUILT_DATA ""
#endif

namespace Platform::Render {

namespace {
std::mutex guard;
std::map<std::pair<std::string, std::string>, Atlases> cache;
}  // namespace

void SharedAtlases::Forget(const std::string& bakedPath, const std::string& fontPath) {
    const std::lock_guard<std::mutex> lock(guard);
    // Erasing a key that is not there does nothing; the next Get for this pair loads afresh.
    cache.erase({bakedPath, fontPath});
}

// The lock is held through the loading, so threads that ask for the same pair at once load it a
// single time, and others wait meanwhile. On a cache hit, later is not used.
Atlases SharedAtlases::Get(const std::string& bakedPath, const std::string& fontPath, PieceWork* later) {
    const std::lock_guard<std::mutex> lock(guard);
    auto it = cache.find({bakedPath, fontPath});
    if (it != cache.end()) return it->second;

    Atlases atlases;
    std::string why;
    std::unique_ptr<BakedAtlases> baked =
        bakedPath.empty() ? nullptr : AtlasFile::Load(bakedPath, fontPath, &why, later);
    if (baked) {
        atlases.sprites = baked->sprites;
        atlases.font = baked->font;
        std::string fontError;
        // Baked atlases may come without a font; their sprites are still used, and only the font
        // is taken from fontPath.
        if (!atlases.font) atlases.font = FontAtlas::Shared(fontPath, &fontError);
        if (!atlases.font) atlases.fontProblem = fontError;
    } else {
        // An unreadable font is the font's own problem, said once by the fallback below.
        FontIdentity ignored;
        if (!bakedPath.empty() && FontIdentity::OfFile(fontPath, &ignored))
            atlases.bakedProblem = "Renderer: the baked atlases " + bakedPath + " " + why + "; painting them instead";
        atlases.sprites = SpriteAtlas::Shared();
        std::string fontError;
        atlases.font = FontAtlas::Shared(fontPath, &fontError);
        if (!atlases.font) atlases.fontProblem = fontError;
    }
    // Failures are stored too, with their problem texts, so a missing font is not tried again
    // until Forget removes the entry.
    cache[{bakedPath, fontPath}] = atlases;
    return atlases;
}

// The installed file wins if it can be read. The built-in path is returned unchecked, so a result
// does not prove that the file exists.
std::string SharedAtlases::Find(const std::string& dataFolder) {
    if (!dataFolder.empty()) {
        const std::string installed = dataFolder + kRelativePath;
        if (FileReadable(installed)) return installed;
    }
    return std::string(LUMORA_BUILT_DATA) + kRelativePath;
}

}  // namespace Platform::Render

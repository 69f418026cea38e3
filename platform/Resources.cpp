// Resources and raw assets read from the data folder on disk (the web build preloads the same tree).
#include "platform/Resources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/Audio.h"
#include "platform/FileBytes.h"
#include "platform/Log.h"

namespace Platform {

namespace {

// Finds assets by a path without extension, decodes and caches them, and answers requests for raw
// files. A load tries the cache, then the main root, then the built one, and the typed loaders
// narrow its result. Raw requests wait in a queue until CompletePending, unless a fetcher takes
// them at once.
bool NamedLikeSound(const std::string& ext) { return ext == ".ogg" || ext == ".wav"; }
}  // namespace

std::shared_ptr<const Asset> Resources::Load(std::string_view path) {
    const std::string key(path);
    // The cache comes first, so an asset handed to Provide wins over a file on disk.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A resource path never climbs out of the resource folder.
    if (key.find("..") != std::string::npos) return nullptr;
    std::shared_ptr<Asset> asset = LoadFrom(root_, key);
    if (!asset && !builtRoot_.empty()) asset = LoadFrom(builtRoot_, key);
    // A miss is stored as null too, so the folders are not listed again for it; Provide can still
    // replace it.
    cache_[key] = asset;
    return asset;
}

// The folder is listed with POSIX calls: std::filesystem would add a library to the browser's download
// for this one loop.
std::shared_ptr<Asset> Resources::LoadFrom(const std::string& root, const std::string& key) const {
    const std::string base = root + "/" + key;
    // The slash added above means one is always found. Root "data" with key "Settings/RateData"
    // gives folder "data/Settings" and stem "RateData".
    const std::size_t slash = base.rfind('/');
    const std::string folder = base.substr(0, slash);
    const std::string stem = base.substr(slash + 1);
    // The deleter closes the folder on every way out, and is not called when opendir returned
    // null.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) return nullptr;
    std::shared_ptr<Asset> asset;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        // The name less its last extension, as a path's stem (a leading dot starts no extension).
        const std::size_t dot = name.rfind('.');
        // "a.b.json" has the stem "a.b", while ".ogg" is all stem and has no extension.
        const bool extended = dot != std::string::npos && dot > 0;
        if ((extended ? name.substr(0, dot) : name) != stem) continue;
        const std::string path = folder + "/" + name;
        struct stat info {};
        // A folder may share the stem, so only regular files count.
        if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        const std::string ext = extended ? name.substr(dot) : std::string();
        auto bytes = ReadFileBytes(path);
        if (!bytes) continue;
        // The extension settles text before the content is looked at. Sounds go by content or by
        // name, so an .ogg with a broken header still reaches the decoder and ends as silence, not
        // as plain bytes.
        if (ext == ".json" || ext == ".txt") {
            auto text = std::make_shared<TextAsset>();
            text->text.assign(bytes->begin(), bytes->end());
            asset = text;
        } else if (AudioClip::IsSound(*bytes) || NamedLikeSound(ext)) {
            std::string reason;
            asset = AudioClip::Decode(std::move(*bytes), stem, &reason);
            if (!asset) {
                // The game goes on without this sound rather than without the resource.
                if (log_) log_->Error("Sound file damaged, playing silence instead: " + path + " (" + reason + ")");
                asset = std::make_shared<AudioClip>();
            }
        } else {
            auto binary = std::make_shared<BinaryAsset>();
            binary->bytes = std::move(*bytes);
            asset = binary;
        }
        // The first match that yields an asset ends the search; an unreadable one does not.
        if (asset) break;
    }
    if (asset) asset->name = stem;
    return asset;
}

std::shared_ptr<const TextAsset> Resources::LoadText(std::string_view path) {
    // The cast gives null both when nothing was found and when the path holds another kind of
    // asset.
    return std::dynamic_pointer_cast<const TextAsset>(Load(path));
}

std::shared_ptr<const AudioClip> Resources::LoadAudio(std::string_view path) {
    return std::dynamic_pointer_cast<const AudioClip>(Load(path));
}

std::string RawAssets::PathJoin(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    std::string out(a);
    // Both "a" and "a/" joined with "b" give "a/b".
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

bool RawAssets::FileExists(const std::string& path) const {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<std::string> RawAssets::ReadAllText(const std::string& path) const {
    auto bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::shared_ptr<WebRequest> RawAssets::Get(const std::string& url) {
    auto request = std::make_shared<WebRequest>(url);
    if (fetcher_)
        fetcher_(request);
    else
        pending_.push_back(request);
    return request;
}

void RawAssets::CompletePending() {
    auto requests = std::move(pending_);
    pending_.clear();
    for (auto& r : requests) {
        std::string path = r->url();
        if (path.rfind("file://", 0) == 0) path = path.substr(7);
        if (auto text = ReadAllText(path))
            r->Complete(std::move(*text), {});
        else
            r->Complete({}, "HTTP/1.1 404 Not Found");
    }
}

}  // namespace Platform

// Resources and raw assets read from the data folder on disk (the web build preloads the same tree).
#include "platform/Resources.h"

#include <filesystem>

#include "platform/Audio.h"
#include "platform/FileBytes.h"
#include "platform/Log.h"

namespace Platform {

namespace fs = std::filesystem;

namespace {

bool NamedLikeSound(const std::string& ext) { return ext == ".ogg" || ext == ".wav"; }
}  // namespace

std::shared_ptr<const Asset> Resources::Load(std::string_view path) {
    const std::string key(path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A resource path never climbs out of the resource folder.
    if (key.find("..") != std::string::npos) return nullptr;
    std::shared_ptr<Asset> asset = LoadFrom(root_, key);
    if (!asset && !builtRoot_.empty()) asset = LoadFrom(builtRoot_, key);
    cache_[key] = asset;
    return asset;
}

std::shared_ptr<Asset> Resources::LoadFrom(const std::string& root, const std::string& key) const {
    const fs::path base = fs::path(root) / key;
    std::error_code ec;
    const fs::path folder = base.parent_path();
    const std::string stem = base.filename().string();
    if (!fs::is_directory(folder, ec)) return nullptr;
    std::shared_ptr<Asset> asset;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file(ec) || entry.path().stem().string() != stem) continue;
        const std::string ext = entry.path().extension().string();
        auto bytes = ReadFileBytes(entry.path().string());
        if (!bytes) continue;
        if (ext == ".json" || ext == ".txt") {
            auto text = std::make_shared<TextAsset>();
            text->text.assign(bytes->begin(), bytes->end());
            asset = text;
        } else if (AudioClip::IsSound(*bytes) || NamedLikeSound(ext)) {
            std::string reason;
            asset = AudioClip::Decode(std::move(*bytes), stem, &reason);
            if (!asset) {
                // The game goes on without this sound rather than without the resource.
                if (log_)
                    log_->Error("Sound file damaged, playing silence instead: " + entry.path().string() + " (" +
                                reason + ")");
                asset = std::make_shared<AudioClip>();
            }
        } else {
            auto binary = std::make_shared<BinaryAsset>();
            binary->bytes = std::move(*bytes);
            asset = binary;
        }
        if (asset) break;
    }
    if (asset) asset->name = stem;
    return asset;
}

std::shared_ptr<const TextAsset> Resources::LoadText(std::string_view path) {
    return std::dynamic_pointer_cast<const TextAsset>(Load(path));
}

std::shared_ptr<const AudioClip> Resources::LoadAudio(std::string_view path) {
    return std::dynamic_pointer_cast<const AudioClip>(Load(path));
}

std::string RawAssets::PathJoin(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

bool RawAssets::FileExists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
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

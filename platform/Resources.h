// Read-only resources by path without extension, and the raw-asset folder shipped unprocessed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class AudioClip;
class Log;

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

class TextAsset final : public Asset {
public:
    std::string text;
};

class BinaryAsset final : public Asset {
public:
    std::vector<unsigned char> bytes;
};

class Resources {
public:
    // `builtRoot` (may be empty) holds what the build makes and is searched after `root`; damaged
    // sounds are reported to `log` (may be null).
    explicit Resources(std::string root, std::string builtRoot = {}, Log* log = nullptr)
        : root_(std::move(root)), builtRoot_(std::move(builtRoot)), log_(log) {}
    // "Settings/RateData" finds Settings/RateData.json (or .txt); a sound file (Ogg Vorbis or WAV,
    // known by its content) loads as a sound, and one that is damaged logs an error and loads as
    // silence; anything else loads as bytes. Each file is read whole at once. Null when nothing is there.
    std::shared_ptr<const Asset> Load(std::string_view path);
    std::shared_ptr<const TextAsset> LoadText(std::string_view path);
    std::shared_ptr<const AudioClip> LoadAudio(std::string_view path);
    // What `path` loads as from now on, in place of a file: a sound that arrives later (its clip not
    // loaded yet) for a download that left it out.
    void Provide(std::string_view path, std::shared_ptr<const Asset> asset) {
        cache_[std::string(path)] = std::move(asset);
    }
    const std::string& root() const { return root_; }

private:
    std::shared_ptr<Asset> LoadFrom(const std::string& root, const std::string& key) const;

    std::string root_;
    std::string builtRoot_;
    Log* log_;
    std::unordered_map<std::string, std::shared_ptr<const Asset>> cache_;
};

// An asynchronous read of a raw asset; completes on a later frame.
class WebRequest {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    const std::string& text() const { return text_; }
    // Empty when the request succeeded.
    const std::string& error() const { return error_; }
    void Complete(std::string text, std::string error) {
        text_ = std::move(text);
        error_ = std::move(error);
        done_ = true;
    }

private:
    std::string url_;
    std::string text_;
    std::string error_;
    bool done_ = false;
};

class RawAssets {
public:
    explicit RawAssets(std::string folder) : folder_(std::move(folder)) {}
    const std::string& folder() const { return folder_; }
    static std::string PathJoin(std::string_view a, std::string_view b);
    bool FileExists(const std::string& path) const;
    std::optional<std::string> ReadAllText(const std::string& path) const;
    // Starts a request; the engine completes it at the start of the next frame, or the fetcher when
    // there is one.
    std::shared_ptr<WebRequest> Get(const std::string& url);
    // Where the folder lies behind a web address, the backend fetches the files itself: it is handed
    // each request and completes it when the answer comes.
    using Fetcher = std::function<void(std::shared_ptr<WebRequest>)>;
    void SetFetcher(Fetcher fetcher) { fetcher_ = std::move(fetcher); }
    // Called by the engine once a frame.
    void CompletePending();

private:
    std::string folder_;
    std::vector<std::shared_ptr<WebRequest>> pending_;
    Fetcher fetcher_;
};

}  // namespace Platform

// Sharing a picture of the game: the game asks for a square picture of a subject in the world (the
// ball) with a caption under it, and a text to go with it; the backend draws it offscreen and hands it
// on as its host can (a share sheet, the clipboard, a download, a file). The answer comes back through
// `done`, at once or on a later frame; a host that cannot share says so once and answers Failed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Math.h"

namespace Platform {

class Engine;

struct ShareRequest {
    std::string text;     // shared beside the picture (an answer's words)
    std::string caption;  // drawn under the subject (the game's name)
    Vector3 subjectCentre;
    float subjectRadius = 0.5f;  // world units
    int size = 1080;             // the picture is size x size pixels
};

enum class ShareOutcome { Shared, Copied, Downloaded, Saved, Failed };

struct ShareResult {
    ShareOutcome outcome = ShareOutcome::Failed;
    std::string path;    // where it was saved, for Saved
    std::string reason;  // why it failed, for Failed
};

class Sharing {
public:
    using Done = std::function<void(const ShareResult&)>;
    using Handler = std::function<void(Engine&, const ShareRequest&, Done)>;

    // The one sharing facility of an engine.
    static Sharing& Of(Engine& engine);

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    bool available() const { return static_cast<bool>(handler_); }
    void Share(Engine& engine, const ShareRequest& request, Done done);

private:
    Handler handler_;
    bool reported_ = false;
};

// The name a saved picture gets: "lumora-answer-YYYYMMDD-HHMMSS.png" at the local time of `utc`.
std::string SharePictureName(Engine& engine, std::int64_t utc);

}  // namespace Platform

// The sharing facility's dispatch to the backend's handler.
#include "platform/Sharing.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WallClock.h"

namespace Platform {

// Passes share requests to the handler the backend has set, or answers Failed at once when there
// is none.
Sharing& Sharing::Of(Engine& engine) { return engine.Lazy<Sharing>(); }

void Sharing::Share(Engine& engine, const ShareRequest& request, Done done) {
    if (!handler_) {
        if (!reported_) engine.log().Error("Share: this platform cannot make or share pictures");
        reported_ = true;
        if (done) done({ShareOutcome::Failed, {}, "not available here"});
        return;
    }
    // The handler gets `done` unchecked, so it may be empty, and it takes over the duty to answer.
    handler_(engine, request, std::move(done));
}

std::string SharePictureName(Engine& engine, std::int64_t utc) {
    const WallClock& clock = WallClock::Of(engine);
    return "lumora-answer-" + WallClock::FormatCompact(clock.Local(utc)) + ".png";
}

}  // namespace Platform

// Fetching after the first frame and decoding in slices; one track at a time, in request order.
#include "platform/AudioClipLoader.h"

#include <algorithm>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/VorbisDecoder.h"

namespace Platform {

// Fills clips that were handed out empty. Request queues a clip and returns at once; Update then
// asks for the data of all queued clips but decodes only the front one, a slice per call, and
// drops it from the queue once it is complete or given up. An entry holds first a request and
// later a decoder in its place, and these two pointers tell Update which stage it has reached. The
// destructor is defined here because destroying the queue needs the full decoder type.
AudioClipLoader::AudioClipLoader() = default;
AudioClipLoader::~AudioClipLoader() = default;

std::shared_ptr<const AudioClip> AudioClipLoader::Request(std::string url, std::string name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->loaded = false;
    // The queue shares the clip with the caller, who gets a const view and sees the samples arrive
    // in the same object.
    pending_.push_back({clip, std::move(url), nullptr, nullptr});
    return clip;
}

void AudioClipLoader::GiveUp(Pending& pending, const std::string& reason) {
    Engine::Get().log().Error("Sound could not be loaded, playing on without it: " + pending.url + " (" + reason + ")");
    // A failure can come after some slices were decoded. Clearing them gives the clip length zero,
    // and marking it loaded lets a waiting source advance and end.
    pending.clip->samples.clear();
    pending.clip->loaded = true;
}

void AudioClipLoader::Update() {
    // The first frame goes out before anything is asked for: the first download stays small.
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        return;
    }
    if (pending_.empty()) return;
    // Neither pointer set means not asked for yet. An entry that is decoding has dropped its
    // request and must not be fetched again.
    for (Pending& p : pending_)
        if (!p.request && !p.decoder) p.request = Engine::Get().rawAssets().Get(p.url);

    Pending& next = pending_.front();
    if (!next.decoder) {
        if (!next.request->isDone()) return;
        if (!next.request->error().empty()) {
            GiveUp(next, next.request->error());
        } else {
            const std::string& text = next.request->text();
            std::string reason;
            next.decoder = VorbisDecoder::Open(std::vector<unsigned char>(text.begin(), text.end()), &reason);
            if (!next.decoder) {
                GiveUp(next, reason);
            } else {
                next.clip->sampleRate = next.decoder->sampleRate();
                next.clip->samples.reserve(next.decoder->length());
            }
            next.request.reset();  // its bytes now live in the decoder
        }
        // At this point only GiveUp can have set the flag, so it marks a failed start. The erase
        // leaves `next` dangling, hence the return.
        if (next.clip->loaded) {
            pending_.erase(pending_.begin());
            return;
        }
    }
    if (next.decoder->DecodeSome(framesPerUpdate, next.clip->samples)) return;
    if (!next.decoder->error().empty()) {
        GiveUp(next, next.decoder->error());
    } else {
        next.clip->loaded = true;
    }
    pending_.erase(pending_.begin());
}

}  // namespace Platform

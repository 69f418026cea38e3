// Sounds that arrive after start-up, such as music that is not packed with the first download. Each
// is fetched through the raw-asset request once the first frame has been drawn, then decoded a slice
// per frame, so neither the first frame nor any later one waits for it. Until then its clip is not
// loaded: a source playing it waits at its start and sounds as soon as it is there.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace Platform {

class AudioClip;
class VorbisDecoder;
class WebRequest;

class AudioClipLoader : public Component {
public:
    AudioClipLoader();
    ~AudioClipLoader() override;

    // A clip named `name`, empty and not loaded yet, that fills once `url` has come and been decoded.
    // One that cannot be fetched or decoded logs one error and becomes a loaded, silent clip.
    std::shared_ptr<const AudioClip> Request(std::string url, std::string name);
    // Frames of sound decoded per frame: a second at 22 kHz costs about a millisecond.
    std::size_t framesPerUpdate = 22050;
    // Clips still on their way.
    std::size_t pending() const { return pending_.size(); }

protected:
    void Update() override;

private:
    struct Pending {
        std::shared_ptr<AudioClip> clip;
        std::string url;
        std::shared_ptr<WebRequest> request;
        std::unique_ptr<VorbisDecoder> decoder;
    };
    void GiveUp(Pending& pending, const std::string& reason);

    std::vector<Pending> pending_;
    bool firstFrameDone_ = false;
};

}  // namespace Platform

// The scene's audio sources mirrored on OpenAL voices, for every backend that plays through OpenAL
// (the desktop's device, emscripten's Web Audio). Each active, enabled AudioSource gets a voice that
// follows its clip, volume (times its mixer group's and the group's parents'), mute, loop, pause and
// stop, and restarts whenever the source starts its sound again. The backend owns the device and the
// context, which must be current whenever this is used.
#pragma once

#include <cstddef>
#include <map>
#include <memory>

#include "platform/Component.h"

namespace Platform {
class AudioClip;
class AudioMixer;
class AudioSource;
class Engine;
}  // namespace Platform

namespace Platform::OpenAl {

class Voices {
public:
    Voices() = default;
    Voices(const Voices&) = delete;
    Voices& operator=(const Voices&) = delete;
    ~Voices();

    // Brings the voices in line with the scene; call after each engine step.
    void Sync(Engine& engine);
    std::size_t count() const { return voices_.size(); }
    // Voices that OpenAL is playing at a gain above zero: what a listener would hear.
    int Audible() const;
    // Whether that source's voice is one of them.
    bool IsAudible(const AudioSource& source) const;

    // The gain a source plays at: its volume times every mixer group on its output path ("Master",
    // then "Master/Music"), never above full; a muted source or group gives 0.
    static float EffectiveGain(const AudioSource& source, const AudioMixer& mixer);

private:
    struct Voice {
        ComponentRef<AudioSource> source;
        unsigned alSource = 0;
        const AudioClip* clip = nullptr;
        bool clipLoaded = false;
        unsigned playId = 0;
        float gain = 0.0f;
        bool seen = false;
    };
    struct Buffer {
        unsigned alBuffer = 0;
        std::weak_ptr<const AudioClip> clip;
    };
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);

    std::map<const AudioSource*, Voice> voices_;
    std::map<const AudioClip*, Buffer> buffers_;
};

}  // namespace Platform::OpenAl

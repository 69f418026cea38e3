// Plays the scene's audio sources through OpenAL: each active, enabled AudioSource gets a voice that
// follows its clip, volume (times its mixer group's and the group's parents'), mute, loop, pause and
// stop, and restarts whenever the source starts its sound again. Without a sound device everything
// stays silent and the game plays on.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace Platform {
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class Engine;
}  // namespace Platform

namespace Platform::Desktop {

class AudioOutput {
public:
    // The default device; a silent output (and one information line) when there is none.
    static std::unique_ptr<AudioOutput> OpenDefault();
    // A device that renders into memory on request (ALC_SOFT_loopback), mono float samples.
    static std::unique_ptr<AudioOutput> OpenLoopback(int sampleRate, std::string* error);
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;
    ~AudioOutput();

    bool silent() const { return device_ == nullptr; }
    // Brings the voices in line with the scene; call after each engine step.
    void Sync(Engine& engine);
    // Loopback devices only: renders the next `frames` samples.
    std::vector<float> Render(int frames);
    std::size_t voiceCount() const { return voices_.size(); }

    // The gain a source plays at: its volume, zero when muted, times its group's chain.
    static float EffectiveGain(const AudioSource& source, const AudioMixer& mixer);

private:
    AudioOutput() = default;
    struct Voice {
        ComponentRef<AudioSource> source;
        unsigned alSource = 0;
        const AudioClip* clip = nullptr;
        unsigned playId = 0;
        bool seen = false;
    };
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);

    void* device_ = nullptr;
    void* context_ = nullptr;
    bool loopback_ = false;
    std::map<const AudioSource*, Voice> voices_;
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, unsigned>> buffers_;
};

}  // namespace Platform::Desktop

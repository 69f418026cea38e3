// The desktop's OpenAL device, playing the scene's audio sources through the voices that the web
// build shares. Without a sound device everything stays silent and the game plays on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/openal/OpenAlVoices.h"

namespace Platform {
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
    std::size_t voiceCount() const { return voices_ ? voices_->count() : 0; }

private:
    AudioOutput() = default;

    void* device_ = nullptr;
    void* context_ = nullptr;
    bool loopback_ = false;
    std::unique_ptr<OpenAl::Voices> voices_;  // made and dropped with the context current
};

}  // namespace Platform::Desktop

// Plays the scene's audio sources through OpenAL, which emscripten runs on Web Audio, with the voices
// that the desktop shares. The engine keeps the playback state (playing, paused, the restart counter);
// this only mirrors it once a frame.
#pragma once

#include <memory>

#include "platform/backends/openal/OpenAlVoices.h"

namespace Platform {
class AudioSource;
class Engine;
}  // namespace Platform

namespace Platform::Web {

class WebAudio {
public:
    WebAudio() = default;
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;
    ~WebAudio();

    // False when the browser offers no audio; the game then plays on in silence.
    bool Open();
    bool isOpen() const { return context_ != nullptr; }
    void Update(Engine& engine);
    // Voices that OpenAL is playing at a gain above zero: what a listener would hear.
    int AudibleVoices() const;
    bool IsAudible(const AudioSource& source) const;
    // A hidden tab gets no frames, so the game's sounds stand still; Web Audio would play on without it.
    void SetPaused(bool paused);

private:
    void* device_ = nullptr;
    void* context_ = nullptr;
    void (*pauseDevice_)(void*) = nullptr;
    void (*resumeDevice_)(void*) = nullptr;
    bool paused_ = false;
    std::unique_ptr<OpenAl::Voices> voices_;  // made and dropped with the context current
};

}  // namespace Platform::Web

// Plays the scene's audio sources through OpenAL, which emscripten runs on Web Audio. The engine keeps
// the playback state (playing, paused, the restart counter); this only mirrors it once a frame.
#pragma once

#include <memory>
#include <unordered_map>

namespace Platform {
class AudioClip;
class AudioMixer;
class AudioSource;
class Engine;
} // namespace Platform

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
    // A hidden tab gets no frames, so the game's sounds stand still; Web Audio would play on without it.
    void SetPaused(bool paused);

    // Gain of a source: its volume times every mixer group on its output path ("Master", then
    // "Master/Music"); a muted source or group gives 0.
    static float EffectiveGain(const AudioSource& source, const AudioMixer& mixer);

private:
    struct Voice {
        unsigned source = 0;
        unsigned playId = 0;
        bool started = false;
        bool paused = false;
        float gain = 0.0f;
        std::weak_ptr<const char> life;
    };
    struct Buffer {
        unsigned buffer = 0;
        std::weak_ptr<const AudioClip> clip;
    };
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Release(Voice& voice);

    void* device_ = nullptr;
    void* context_ = nullptr;
    void (*pauseDevice_)(void*) = nullptr;
    void (*resumeDevice_)(void*) = nullptr;
    bool paused_ = false;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

} // namespace Platform::Web

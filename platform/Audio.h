// Sounds, sources and a mixer with groups found by path. Backends play the sources; the headless one
// only advances their playback time, so a sound still ends on the right frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Resources.h"

namespace Platform {

class AudioClip final : public Asset {
public:
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    // False while the sound is still on its way (fetched and decoded after start-up): a source that
    // plays it waits at its start and sounds once it is there. A sound that never comes is loaded
    // and empty, so it ends at once.
    bool loaded = true;
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
    // Whether the bytes are a sound file of a kind Decode reads, judged by their content.
    static bool IsSound(const std::vector<unsigned char>& bytes);
    // Ogg Vorbis or 16-bit PCM WAV, told apart by content; null, with the reason in `error`, when the
    // file is damaged or of another kind.
    static std::shared_ptr<AudioClip> Decode(std::vector<unsigned char> bytes, std::string name,
                                             std::string* error = nullptr);
    // Reads 16-bit PCM WAV (mono or stereo, mixed down); null for anything else.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<unsigned char>& bytes, std::string name);
};

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    float volume = 1.0f;
    bool mute = false;

private:
    std::string path_;
};

class AudioMixer {
public:
    AudioMixerGroup& AddGroup(std::string path);
    // Groups whose path starts with `path` ("Master" matches "Master/SFX" too), in creation order.
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view path) const;

private:
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
};

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return static_cast<float>(time_); }
    // Called by the engine once per frame with the frame's duration.
    void Advance(float deltaTime);
    // Changes each time Play starts the sound from the beginning; backends restart their voice on it.
    unsigned playId() const { return playId_; }

protected:
    void Awake() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;  // summed in double: float sums of 1/60 fall short of whole seconds
    unsigned playId_ = 0;
};

}  // namespace Platform

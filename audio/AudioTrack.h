// One playing slot of the audio manager: a source, the effect it holds and what to run when it ends.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "audio/SoundPriority.h"
#include "platform/Audio.h"
#include "platform/Component.h"

class AudioManager;

class AudioTrack {
public:
    using Callback = std::function<void(AudioTrack&)>;

    AudioManager* audioManager = nullptr;
    std::string name;
    // The pool's start counter when the track last started from idle; 0 while idle.
    int index = 0;
    SoundPriority priority = SoundPriority::LOW;
    std::shared_ptr<const Platform::AudioClip> clip;
    // Pool tracks keep theirs for the whole run; a high-priority track owns its own.
    Platform::ComponentRef<Platform::AudioSource> source;
    Callback callback;
    float volume = 1.0f;
    bool loop = false;
    // Paused by a caller, or finished.
    bool isPaused = false;

    // No source, no sound, or a one-shot sound that is neither playing nor paused.
    bool finished() const;
    bool playing() const;

    // Loads "Media/Audio/Sounds/<newName>" and hands it to the source. A missing sound is logged and
    // leaves the track as it was (false), so a bad name never cuts off the effect already sounding.
    bool SetClip(const std::string& newName);
    // Gives an already loaded sound to the source. The source is stopped first: a track taken over
    // while still sounding must start the new effect from its beginning, not pause it.
    void SetClip(const std::string& newName, std::shared_ptr<const Platform::AudioClip> newClip);
    // Starts (or resumes) when asked to play a source that is not playing; pauses in every other case.
    void PlayOrPause(bool play);
    void UpdateTrack();
    void Finish();

    // The sound named `soundName` among the app's resources; null (and an error line) when there is none.
    static std::shared_ptr<const Platform::AudioClip> LoadSound(const std::string& soundName);
};

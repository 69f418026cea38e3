// The scene's one audio component: a music playlist on one source, and sound effects by name on
// pooled tracks by priority, with the two mute switches kept in the stored settings.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioTrack.h"
#include "audio/SoundPriority.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class AudioManager : public Platform::Component {
public:
    AudioManager() = default;
    ~AudioManager() override;

    static AudioManager* Instance;

    // Where effects and music live among the read-only resources.
    static inline const std::string soundsPath = "Media/Audio/Sounds/";
    static inline const std::string musicPath = "Media/Audio/Music/";
    // Every effect track is routed to the first group matching this path.
    static inline const std::string sfxGroupPath = "Master/SFX";

    // Scene data. A null mixer means the engine's own mixer.
    Platform::AudioMixer* mainMixer = nullptr;
    Platform::AudioSource* musicSource = nullptr;
    std::vector<std::shared_ptr<const Platform::AudioClip>> musicTracks;
    bool randomTrack = false;
    int lastTrackID = -1;
    bool muteMusic = false;
    bool muteSFX = false;

    Platform::GameObject* containerLow = nullptr;
    int maxTracksLow = 8;
    std::vector<std::unique_ptr<AudioTrack>> tracksLow;
    int indexL = 0;

    Platform::GameObject* containerMed = nullptr;
    int maxTracksMed = 4;
    std::vector<std::unique_ptr<AudioTrack>> tracksMed;
    int indexM = 0;

    Platform::GameObject* containerHigh = nullptr;
    std::vector<std::unique_ptr<AudioTrack>> tracksHigh;

    // What controls of the scene call with an effect's name.
    void PlaySoundDefault(const std::string& soundName);
    // Null when effects are muted or the sound is missing. A high-priority track lives until its sound ends.
    AudioTrack* PlaySound(const std::string& soundName, SoundPriority priority, float volume, bool loop,
                          AudioTrack::Callback callback = {});
    // Picks or creates a track, loads the sound onto it and returns it without starting it; null (and an
    // error line) when the sound is missing, leaving every track untouched.
    AudioTrack* NewSound(const std::string& soundName, SoundPriority priority, float volume, bool loop,
                         AudioTrack::Callback callback = {});

    void ToggleMusic();
    void ToggleSFX();
    void PlayMusic();
    void StopMusic();
    // For a high-priority track only: destroys its source and drops it from tracksHigh.
    void RemoveTrack(AudioTrack& rTrack);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void BuildPool(Platform::GameObject& container, int count, SoundPriority priority,
                   std::vector<std::unique_ptr<AudioTrack>>& pool);
    Platform::AudioSource& AddRoutedSource(Platform::GameObject& container);
    AudioTrack* ChooseTrack(std::vector<std::unique_ptr<AudioTrack>>& pool, int& counter);
    static void UpdatePool(std::vector<std::unique_ptr<AudioTrack>>& pool, int& counter);
    static bool ReadMute(const std::string& stored, const char* key, void (*store)(const std::string&));

    Platform::AudioMixerGroup* sfxGroup_ = nullptr;
    // Removed high-priority tracks stay alive until the next frame: RemoveTrack is called from the
    // track's own Finish, and a caller may still hold the track during that frame.
    std::vector<std::unique_ptr<AudioTrack>> retiredHigh_;
    bool emptyPlaylistLogged_ = false;
};

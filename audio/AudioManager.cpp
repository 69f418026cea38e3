// Music playlist, effect pools by priority and the persistent mute switches.
#include "audio/AudioManager.h"

#include <algorithm>
#include <utility>

#include "core/PrefsCenter.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"

using OrvaneGames::PrefsCenter;

AudioManager* AudioManager::Instance = nullptr;

namespace {
const std::string kOn = "ON";
const std::string kOff = "OFF";
}  // namespace

AudioManager::~AudioManager() {
    if (Instance == this) Instance = nullptr;
}

void AudioManager::Awake() { Instance = this; }

void AudioManager::Start() {
    Platform::AudioMixer& mixer = mainMixer ? *mainMixer : Platform::Engine::Get().audioMixer();
    const auto groups = mixer.FindMatchingGroups(sfxGroupPath);
    if (groups.empty()) {
        // Effects still sound, just outside the mixer's effects volume.
        Platform::LogError("AudioManager: the mixer has no group \"" + sfxGroupPath +
                           "\"; effect tracks play unrouted.");
    } else {
        sfxGroup_ = groups.front();
    }

    containerLow = &gameObject().CreateChild("LowPriority");
    BuildPool(*containerLow, maxTracksLow, SoundPriority::LOW, tracksLow);
    containerMed = &gameObject().CreateChild("MedPriority");
    BuildPool(*containerMed, maxTracksMed, SoundPriority::MEDIUM, tracksMed);
    containerHigh = &gameObject().CreateChild("HighPriority");

    muteMusic = ReadMute(PrefsCenter::MuteMusic(), "MuteMusic", &PrefsCenter::SetMuteMusic);
    muteSFX = ReadMute(PrefsCenter::MuteSFX(), "MuteSFX", &PrefsCenter::SetMuteSFX);

    // A hole in the playlist (a track the scene could not load) would be skipped silently every time
    // its turn came; it is dropped once, with a line saying so.
    for (std::size_t i = 0; i < musicTracks.size(); ++i)
        if (!musicTracks[i])
            Platform::LogError("AudioManager: music track " + std::to_string(i) + " has no sound; it is left out.");
    std::erase(musicTracks, nullptr);
    if (musicSource && musicSource->loop) {
        // A looping source never ends, so the playlist would never move on.
        Platform::LogError("AudioManager: the music source loops by itself; looping switched off for the playlist.");
        musicSource->loop = false;
    }
    if (!musicSource) Platform::LogError("AudioManager: no music source is set; the music stays silent.");

    PlayMusic();
}

bool AudioManager::ReadMute(const std::string& stored, const char* key, void (*store)(const std::string&)) {
    if (stored == kOn) return true;
    if (stored == kOff) return false;
    if (!stored.empty())
        Platform::LogError(std::string("AudioManager: stored \"") + key + "\" holds \"" + stored +
                           "\"; read as \"OFF\".");
    store(kOff);
    return false;
}

Platform::AudioSource& AudioManager::AddRoutedSource(Platform::GameObject& container) {
    auto& source = container.AddComponent<Platform::AudioSource>();
    source.outputAudioMixerGroup = sfxGroup_;
    return source;
}

void AudioManager::BuildPool(Platform::GameObject& container, int count, SoundPriority priority,
                             std::vector<std::unique_ptr<AudioTrack>>& pool) {
    if (count <= 0)
        Platform::LogError("AudioManager: a pool of " + std::to_string(count) +
                           " tracks cannot play anything; its effects are dropped.");
    for (int i = 0; i < count; ++i) {
        auto track = std::make_unique<AudioTrack>();
        track->source = &AddRoutedSource(container);
        track->audioManager = this;
        track->priority = priority;
        pool.push_back(std::move(track));
    }
}

void AudioManager::Update() {
    retiredHigh_.clear();
    if (!muteMusic && musicSource && !musicSource->isPlaying()) PlayMusic();
    // Muting effects suspends the whole pass: nothing finishes, no callback runs, no track is removed.
    if (muteSFX) return;

    for (std::size_t i = 0; i < tracksHigh.size();) {
        AudioTrack* track = tracksHigh[i].get();
        if (!track->finished()) {
            ++i;
            continue;
        }
        track->Finish();
        // Finish removes the track from the list; the next one has moved into its place.
        if (i < tracksHigh.size() && tracksHigh[i].get() == track) ++i;
    }
    UpdatePool(tracksLow, indexL);
    UpdatePool(tracksMed, indexM);
}

void AudioManager::UpdatePool(std::vector<std::unique_ptr<AudioTrack>>& pool, int& counter) {
    bool anyPlaying = false;
    for (const auto& track : pool) {
        track->UpdateTrack();
        anyPlaying = anyPlaying || track->playing();
    }
    if (anyPlaying) return;
    counter = 0;
    for (const auto& track : pool) track->index = 0;
}

void AudioManager::PlaySoundDefault(const std::string& soundName) {
    PlaySound(soundName, SoundPriority::LOW, 1.0f, false, {});
}

AudioTrack* AudioManager::PlaySound(const std::string& soundName, SoundPriority priority, float volume, bool loop,
                                    AudioTrack::Callback callback) {
    if (muteSFX) return nullptr;
    AudioTrack* track = NewSound(soundName, priority, volume, loop, std::move(callback));
    if (track) track->PlayOrPause(true);
    return track;
}

AudioTrack* AudioManager::ChooseTrack(std::vector<std::unique_ptr<AudioTrack>>& pool, int& counter) {
    if (pool.empty()) return nullptr;
    AudioTrack* candidate = pool.front().get();
    int best = candidate->index;
    for (const auto& track : pool) {
        if (!track->clip) {
            track->index = ++counter;
            return track.get();
        }
        if (track->index < best) {
            candidate = track.get();
            best = track->index;
        }
    }
    // All busy: the one started earliest since the pool was last quiet. It keeps its number, so the
    // next effect that finds the pool full takes over the same track again.
    return candidate;
}

AudioTrack* AudioManager::NewSound(const std::string& soundName, SoundPriority priority, float volume, bool loop,
                                   AudioTrack::Callback callback) {
    // Loaded before any track is touched: a missing sound leaves the pools, their counters and the
    // sounding effects as they were, and creates no high-priority source.
    auto clip = AudioTrack::LoadSound(soundName);
    // One still on its way (the browser fetches the sounds after the first frame) is left out: heard
    // late, it would no longer belong to what asked for it.
    if (!clip || !clip->loaded) return nullptr;

    if (priority == SoundPriority::HIGH) {
        if (!containerHigh) containerHigh = &gameObject().CreateChild("HighPriority");
        auto track = std::make_unique<AudioTrack>();
        Platform::AudioSource& source = AddRoutedSource(*containerHigh);
        track->source = &source;
        track->priority = SoundPriority::HIGH;
        track->audioManager = this;
        track->loop = loop;
        source.loop = loop;
        track->volume = volume;
        track->SetClip(soundName, std::move(clip));
        track->callback = std::move(callback);
        tracksHigh.push_back(std::move(track));
        return tracksHigh.back().get();
    }

    const bool medium = priority == SoundPriority::MEDIUM;
    AudioTrack* track = medium ? ChooseTrack(tracksMed, indexM) : ChooseTrack(tracksLow, indexL);
    if (!track) {
        Platform::LogError("AudioManager: no track in the " + std::string(medium ? "medium" : "low") + " pool for \"" +
                           soundName + "\".");
        return nullptr;
    }
    track->loop = loop;
    track->priority = medium ? SoundPriority::MEDIUM : SoundPriority::LOW;
    if (Platform::AudioSource* source = track->source.get()) source->loop = loop;
    track->volume = volume;
    track->SetClip(soundName, std::move(clip));
    track->callback = std::move(callback);
    return track;
}

void AudioManager::RemoveTrack(AudioTrack& rTrack) {
    if (rTrack.priority != SoundPriority::HIGH) return;
    if (Platform::AudioSource* source = rTrack.source.get()) Platform::Engine::Get().scene().Destroy(*source);
    rTrack.source = nullptr;
    auto it = std::find_if(tracksHigh.begin(), tracksHigh.end(), [&](const auto& t) { return t.get() == &rTrack; });
    if (it == tracksHigh.end()) return;
    retiredHigh_.push_back(std::move(*it));
    tracksHigh.erase(it);
}

void AudioManager::PlayMusic() {
    if (muteMusic || !musicSource || musicSource->isPlaying()) return;
    const int count = static_cast<int>(musicTracks.size());
    if (count == 0) {
        if (!emptyPlaylistLogged_) Platform::LogError("AudioManager: the playlist is empty; the music stays silent.");
        emptyPlaylistLogged_ = true;
        return;
    }
    int r;
    if (randomTrack) {
        // One fewer choice, shifted past the last track: never the same track twice in a row.
        r = Platform::Engine::Get().random().Range(0, count - 1);
        if (r >= lastTrackID) ++r;
    } else {
        r = lastTrackID + 1;
    }
    if (r >= count || r < 0) r = 0;
    musicSource->clip = musicTracks[static_cast<std::size_t>(r)];
    musicSource->Play();
    lastTrackID = r;
}

void AudioManager::StopMusic() {
    if (musicSource) musicSource->Stop();
}

void AudioManager::ToggleMusic() {
    muteMusic = !muteMusic;
    if (muteMusic && musicSource && musicSource->isPlaying()) StopMusic();
    PrefsCenter::SetMuteMusic(muteMusic ? kOn : kOff);
    PlayMusic();
}

void AudioManager::ToggleSFX() {
    muteSFX = !muteSFX;
    PrefsCenter::SetMuteSFX(muteSFX ? kOn : kOff);
}

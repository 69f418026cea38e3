// Playback state of one effect track and its hand-over back to the manager when it ends.
#include "audio/AudioTrack.h"

#include <utility>

#include "audio/AudioManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"

bool AudioTrack::finished() const {
    const Platform::AudioSource* s = source.get();
    if (!s || !clip) return true;
    return !loop && !s->isPlaying() && !s->isPaused();
}

bool AudioTrack::playing() const {
    const Platform::AudioSource* s = source.get();
    return clip && s && s->isPlaying();
}

std::shared_ptr<const Platform::AudioClip> AudioTrack::LoadSound(const std::string& soundName) {
    auto loaded = Platform::Engine::Get().resources().LoadAudio(AudioManager::soundsPath + soundName);
    if (!loaded) {
        Platform::LogError("AudioTrack: no sound named \"" + soundName + "\". The sound file must lie in the app's " +
                           "resource folder under \"" + AudioManager::soundsPath + "\".");
    }
    return loaded;
}

bool AudioTrack::SetClip(const std::string& newName) {
    auto loaded = LoadSound(newName);
    if (!loaded) return false;
    SetClip(newName, std::move(loaded));
    return true;
}

void AudioTrack::SetClip(const std::string& newName, std::shared_ptr<const Platform::AudioClip> newClip) {
    name = newName;
    clip = std::move(newClip);
    if (Platform::AudioSource* s = source.get()) {
        s->Stop();
        s->clip = clip;
        s->volume = volume;
    }
}

void AudioTrack::PlayOrPause(bool play) {
    Platform::AudioSource* s = source.get();
    if (play && s && !s->isPlaying()) {
        if (s->isPaused())
            s->UnPause();
        else
            s->Play();
        isPaused = false;
        return;
    }
    if (s) s->Pause();
    isPaused = true;
}

void AudioTrack::UpdateTrack() {
    if (finished()) Finish();
}

void AudioTrack::Finish() {
    PlayOrPause(false);
    clip.reset();
    if (Platform::AudioSource* s = source.get()) s->clip = nullptr;
    index = 0;
    // The callback runs on the track already idle, so that it may start a new effect, even on this very
    // track. It is taken out first: an idle track is "finished" in every frame pass, and a callback belongs
    // to one effect only.
    if (Callback done = std::exchange(callback, nullptr)) done(*this);
    if (priority == SoundPriority::HIGH && audioManager) audioManager->RemoveTrack(*this);
}

// OpenAL voices for the scene's audio sources, and one buffer per sound.
#include "platform/backends/openal/OpenAlVoices.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace Platform::OpenAl {

// Mirrors the scene's audio sources onto OpenAL sources and converts their samples into buffers
// kept per clip. Sync marks the voices unseen, creates or updates one for each active source, then
// deletes those left unmarked; BufferFor uploads samples on first use and EffectiveGain supplies
// the volume. Audible and IsAudible combine the gain stored by the last Sync with OpenAL's live
// state. Destruction deletes the sources before the buffers, because OpenAL refuses to delete a
// buffer that is still attached to a source.
Voices::~Voices() {
    for (auto& [source, voice] : voices_) {
        alSourceStop(voice.alSource);
        alDeleteSources(1, &voice.alSource);
    }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.alBuffer);
}

float Voices::EffectiveGain(const AudioSource& source, const AudioMixer& mixer) {
    if (source.mute) return 0.0f;
    float gain = std::max(0.0f, source.volume);
    if (const AudioMixerGroup* group = source.outputAudioMixerGroup) {
        const std::string& path = group->path();
        // The group and each of its ancestors ("Master" for "Master/Music"), matched whole.
        for (std::size_t end = path.find('/');; end = path.find('/', end + 1)) {
            // For "Master/Music" the first pass takes "Master" (end is 6) and the second the whole
            // path, as substr runs to the end on npos. A source at 0.8 under two groups at 0.5
            // gets 0.2.
            const std::string ancestor = path.substr(0, end);
            for (const AudioMixerGroup* g : mixer.FindMatchingGroups(ancestor)) {
                if (g->path() != ancestor) continue;
                if (g->mute) return 0.0f;
                gain *= std::max(0.0f, g->volume);
                break;
            }
            if (end == std::string::npos) break;
        }
    }
    // The cap comes after the multiplication, so a source volume of 2 under a group at 0.25 plays
    // at 0.5, not 0.25.
    return std::min(gain, 1.0f);
}

unsigned Voices::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    // The same address may come back for a new sound once the old one is gone.
    if (it != buffers_.end() && !it->second.clip.expired()) return it->second.alBuffer;
    if (it != buffers_.end()) {
        alDeleteBuffers(1, &it->second.alBuffer);
        buffers_.erase(it);
    }
    std::vector<std::int16_t> pcm(clip->samples.size());
    std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
        // Clamping first keeps a sample such as 1.5 from overflowing 16 bits; 1.0 becomes 32767
        // and -1.0 becomes -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip->sampleRate);
    // The weak reference does not keep the clip alive; it lets a later call tell whether the entry
    // still belongs to a living one.
    buffers_[clip.get()] = {buffer, clip};
    return buffer;
}

void Voices::Sync(Engine& engine) {
    for (auto& [source, voice] : voices_) voice.seen = false;

    for (AudioSource* source : engine.scene().FindObjectsOfType<AudioSource>()) {
        if (!source->isActiveAndEnabled()) continue;
        auto [it, created] = voices_.try_emplace(source);
        Voice& voice = it->second;
        if (created) alGenSources(1, &voice.alSource);
        if (voice.source.get() != source) {
            // New, or a new source where a destroyed one lived: nothing of the old voice carries over.
            voice.source = source;
            voice.clip = nullptr;
            voice.playId = 0;
            alSourceStop(voice.alSource);
        }
        voice.seen = true;
        const ALuint al = voice.alSource;
        const bool wantsSound = source->isPlaying() || source->isPaused();
        const bool clipLoaded = source->clip && source->clip->loaded;
        if (source->clip.get() != voice.clip || source->playId() != voice.playId || clipLoaded != voice.clipLoaded) {
            // A new clip, a Play() since the last frame, or the sound it waited for has come: start
            // from the beginning.
            alSourceStop(al);
            // OpenAL rejects a buffer change on a playing or paused source, hence the stop before
            // it. With 0 attached the voice stays silent if the new clip is not loaded or has no
            // samples.
            alSourcei(al, AL_BUFFER, 0);
            voice.clip = source->clip.get();
            voice.clipLoaded = clipLoaded;
            voice.playId = source->playId();
            if (clipLoaded && !source->clip->samples.empty()) {
                alSourcei(al, AL_BUFFER, static_cast<ALint>(BufferFor(source->clip)));
                if (source->isPlaying()) alSourcePlay(al);
            }
        }
        voice.gain = EffectiveGain(*source, engine.audioMixer());
        alSourcef(al, AL_GAIN, voice.gain);
        alSourcei(al, AL_LOOPING, source->loop ? AL_TRUE : AL_FALSE);
        ALint state = AL_INITIAL;
        alGetSourcei(al, AL_SOURCE_STATE, &state);
        // A voice that has run out is in AL_STOPPED, and none of these branches restarts it; that
        // takes a changed clip, play id or load state above.
        if (!wantsSound) {
            if (state == AL_PLAYING || state == AL_PAUSED) alSourceStop(al);
        } else if (source->isPaused()) {
            if (state == AL_PLAYING) alSourcePause(al);
        } else if (state == AL_PAUSED) {
            alSourcePlay(al);  // resumes where it paused
        }
    }
    // Sources destroyed, disabled or switched off since the last frame fall silent.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.seen && it->second.source.get()) {
            ++it;
            continue;
        }
        alSourceStop(it->second.alSource);
        alDeleteSources(1, &it->second.alSource);
        it = voices_.erase(it);
    }
}

bool Voices::IsAudible(const AudioSource& source) const {
    const auto it = voices_.find(&source);
    if (it == voices_.end() || it->second.gain <= 0.0f) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.alSource, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

int Voices::Audible() const {
    int count = 0;
    for (const auto& [source, voice] : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.alSource, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING && voice.gain > 0.0f) ++count;
    }
    return count;
}

}  // namespace Platform::OpenAl

// OpenAL voices for the engine's audio sources, and one buffer per sound.
#include "platform/backends/web/WebAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Audio.h"
#include "platform/Engine.h"

namespace Platform::Web {

WebAudio::~WebAudio() {
    if (!context_) return;
    for (auto& [source, voice] : voices_)
        Release(voice);
    for (auto& [clip, buffer] : buffers_)
        alDeleteBuffers(1, &buffer.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool WebAudio::Open() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return false;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    device_ = device;
    context_ = context;
    // ALC_SOFT_pause_device, which emscripten offers through the procedure table.
    pauseDevice_ = reinterpret_cast<void (*)(void*)>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    resumeDevice_ = reinterpret_cast<void (*)(void*)>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    return true;
}

void WebAudio::SetPaused(bool paused) {
    if (!device_ || paused == paused_ || !pauseDevice_ || !resumeDevice_) return;
    paused_ = paused;
    if (paused)
        pauseDevice_(device_);
    else
        resumeDevice_(device_);
}

float WebAudio::EffectiveGain(const AudioSource& source, const AudioMixer& mixer) {
    if (source.mute) return 0.0f;
    float gain = source.volume;
    if (const AudioMixerGroup* group = source.outputAudioMixerGroup) {
        const std::string& path = group->path();
        // Every group whose path is this one or one of its ancestors ("Master" for "Master/Music").
        for (std::size_t end = path.find('/');; end = path.find('/', end + 1)) {
            const std::string ancestor = path.substr(0, end);
            for (const AudioMixerGroup* g : mixer.FindMatchingGroups(ancestor)) {
                if (g->path() != ancestor) continue;
                if (g->mute) return 0.0f;
                gain *= g->volume;
            }
            if (end == std::string::npos) break;
        }
    }
    return std::clamp(gain, 0.0f, 1.0f);
}

unsigned WebAudio::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    // The same address may come back for a new sound once the old one is gone.
    if (it != buffers_.end() && !it->second.clip.expired()) return it->second.buffer;
    if (it != buffers_.end()) {
        alDeleteBuffers(1, &it->second.buffer);
        buffers_.erase(it);
    }
    std::vector<std::int16_t> pcm(clip->samples.size());
    std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip->sampleRate);
    buffers_[clip.get()] = {buffer, clip};
    return buffer;
}

int WebAudio::AudibleVoices() const {
    if (paused_) return 0;
    int count = 0;
    for (const auto& [source, voice] : voices_) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING && voice.gain > 0.0f) ++count;
    }
    return count;
}

void WebAudio::Release(Voice& voice) {
    alSourceStop(voice.source);
    alDeleteSources(1, &voice.source);
    voice.source = 0;
}

void WebAudio::Update(Engine& engine) {
    if (!context_) return;
    std::unordered_set<const AudioSource*> seen;
    for (AudioSource* source : engine.scene().FindObjectsOfType<AudioSource>(true)) {
        seen.insert(source);
        auto [it, added] = voices_.try_emplace(source);
        Voice& voice = it->second;
        if (added || voice.life.expired()) {
            if (!added && voice.source) Release(voice);
            voice = {};
            voice.life = source->LifeToken();
            alGenSources(1, &voice.source);
        }
        const bool audible = source->isActiveAndEnabled() && source->clip && !source->clip->samples.empty();
        if (!audible || (!source->isPlaying() && !source->isPaused())) {
            if (voice.started) alSourceStop(voice.source);
            voice.started = false;
            voice.paused = false;
            continue;
        }
        voice.gain = EffectiveGain(*source, engine.audioMixer());
        alSourcef(voice.source, AL_GAIN, voice.gain);
        alSourcei(voice.source, AL_LOOPING, source->loop ? AL_TRUE : AL_FALSE);
        if (source->isPaused()) {
            if (voice.started && !voice.paused) alSourcePause(voice.source);
            voice.paused = true;
            continue;
        }
        if (!voice.started || voice.playId != source->playId()) {
            alSourceStop(voice.source);
            alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(BufferFor(source->clip)));
            alSourcePlay(voice.source);
            voice.started = true;
            voice.playId = source->playId();
        } else if (voice.paused) {
            alSourcePlay(voice.source);
        }
        voice.paused = false;
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (seen.count(it->first) && !it->second.life.expired()) {
            ++it;
            continue;
        }
        Release(it->second);
        it = voices_.erase(it);
    }
}

} // namespace Platform::Web

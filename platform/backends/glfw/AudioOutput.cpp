// OpenAL voices for the scene's audio sources.
#include "platform/backends/glfw/AudioOutput.h"

#include <al.h>
#include <alc.h>
#include <alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace Platform::Desktop {

namespace {
ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::OpenDefault() {
    auto output = std::unique_ptr<AudioOutput>(new AudioOutput());
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        LogInfo("Audio: no sound device; the game plays silently");
        return output;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        LogInfo("Audio: the sound device would not start; the game plays silently");
        return output;
    }
    output->device_ = device;
    output->context_ = context;
    return output;
}

std::unique_ptr<AudioOutput> AudioOutput::OpenLoopback(int sampleRate, std::string* error) {
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!openLoopback) {
        if (error) *error = "OpenAL has no loopback device";
        return nullptr;
    }
    ALCdevice* device = openLoopback(nullptr);
    if (!device) {
        if (error) *error = "the loopback device would not open";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, sampleRate, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the loopback device does not take mono float samples";
        return nullptr;
    }
    auto output = std::unique_ptr<AudioOutput>(new AudioOutput());
    output->device_ = device;
    output->context_ = context;
    output->loopback_ = true;
    return output;
}

AudioOutput::~AudioOutput() {
    if (!device_) return;
    alcMakeContextCurrent(Context(context_));
    for (auto& [source, voice] : voices_) {
        alSourceStop(voice.alSource);
        alDeleteSources(1, &voice.alSource);
    }
    for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

float AudioOutput::EffectiveGain(const AudioSource& source, const AudioMixer& mixer) {
    if (source.mute) return 0.0f;
    float gain = std::max(0.0f, source.volume);
    if (const AudioMixerGroup* group = source.outputAudioMixerGroup) {
        // "Master/SFX" plays at its own volume times "Master"'s.
        const std::string& path = group->path();
        for (std::size_t end = 0; end != std::string::npos;) {
            end = path.find('/', end + 1);
            const std::string prefix = path.substr(0, end);
            for (const AudioMixerGroup* g : mixer.FindMatchingGroups(prefix)) {
                if (g->path() != prefix) continue;
                gain *= g->mute ? 0.0f : std::max(0.0f, g->volume);
                break;
            }
        }
    }
    return gain;
}

unsigned AudioOutput::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.second;
    std::vector<std::int16_t> pcm(clip->samples.size());
    std::transform(clip->samples.begin(), clip->samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip->sampleRate);
    // The clip is kept alive with its buffer, so that its address cannot name another clip later.
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

void AudioOutput::Sync(Engine& engine) {
    if (!device_) return;
    alcMakeContextCurrent(Context(context_));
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
        if (source->clip.get() != voice.clip || source->playId() != voice.playId) {
            // A new clip or a Play() since the last frame: start from the beginning.
            alSourceStop(al);
            alSourcei(al, AL_BUFFER, 0);
            voice.clip = source->clip.get();
            voice.playId = source->playId();
            if (source->clip && !source->clip->samples.empty()) {
                alSourcei(al, AL_BUFFER, static_cast<ALint>(BufferFor(source->clip)));
                if (source->isPlaying()) alSourcePlay(al);
            }
        }
        alSourcef(al, AL_GAIN, EffectiveGain(*source, engine.audioMixer()));
        alSourcei(al, AL_LOOPING, source->loop ? AL_TRUE : AL_FALSE);
        ALint state = AL_INITIAL;
        alGetSourcei(al, AL_SOURCE_STATE, &state);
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

std::vector<float> AudioOutput::Render(int frames) {
    std::vector<float> out(static_cast<std::size_t>(std::max(frames, 0)), 0.0f);
    if (!loopback_ || frames <= 0) return out;
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(Device(device_), "alcRenderSamplesSOFT"));
    if (render) {
        alcMakeContextCurrent(Context(context_));
        render(Device(device_), out.data(), frames);
    }
    return out;
}

}  // namespace Platform::Desktop

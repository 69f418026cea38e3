// The desktop's OpenAL device: the default one, or a loopback that renders into memory for tests.
#include "platform/backends/glfw/AudioOutput.h"

#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

#include "platform/Log.h"

namespace Platform::Desktop {

namespace {
// Opens an OpenAL device with one context and plays the scene's audio through it, or renders it
// into memory. Both open functions fill in the device, context and voices only once every step has
// succeeded, so a non-null device_ means the other two are there as well. Sync, Render and the
// destructor make the context current again first, because OpenAL calls act on whichever context
// is current.
ALCdevice* Device(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Context(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::OpenDefault() {
    auto output = std::unique_ptr<AudioOutput>(new AudioOutput());
    ALCdevice* device = alcOpenDevice(nullptr);
    // Failure still yields an object, with device_ null, so the caller can use it without a null
    // check; OpenLoopback returns null instead.
    if (!device) {
        LogInfo("Audio: no sound device; the game plays silently");
        return output;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context goes first: OpenAL does not close a device that still has one.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        LogInfo("Audio: the sound device would not start; the game plays silently");
        return output;
    }
    output->device_ = device;
    output->context_ = context;
    output->voices_ = std::make_unique<OpenAl::Voices>();
    return output;
}

std::unique_ptr<AudioOutput> AudioOutput::OpenLoopback(int sampleRate, std::string* error) {
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!openLoopback) {
        if (error) *error = "OpenAL has no loopback device";
        return nullptr;
    }
    ALCdevice* device = openLoopback(nullptr);
    if (!device) {
        if (error) *error = "the loopback device would not open";
        return nullptr;
    }
    // Pairs of key and value, ended by 0. Mono floats make one frame exactly one float, which
    // Render counts on for its buffer size.
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, sampleRate, 0};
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
    output->voices_ = std::make_unique<OpenAl::Voices>();
    return output;
}

AudioOutput::~AudioOutput() {
    if (!device_) return;
    alcMakeContextCurrent(Context(context_));
    voices_.reset();
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Context(context_));
    alcCloseDevice(Device(device_));
}

void AudioOutput::Sync(Engine& engine) {
    if (!device_) return;
    alcMakeContextCurrent(Context(context_));
    voices_->Sync(engine);
}

std::vector<float> AudioOutput::Render(int frames) {
    // Clamped before the cast, as a negative count would turn into a huge size: -5 gives an empty
    // vector, 480 gives 480 zeros, which remain as silence if nothing renders.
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

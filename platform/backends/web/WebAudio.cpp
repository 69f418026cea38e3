// The browser's OpenAL device and its pause while the tab is hidden.
#include "platform/backends/web/WebAudio.h"

#include <AL/alc.h>

namespace Platform::Web {

WebAudio::~WebAudio() {
    // A null context means Open never succeeded, and a failed Open has already released whatever
    // it had acquired.
    if (!context_) return;
    voices_.reset();
    // The order matters: OpenAL does not close a device that still has a context.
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
    // The members are set only once the context is current, so after a failure isOpen() stays
    // false.
    device_ = device;
    context_ = context;
    voices_ = std::make_unique<OpenAl::Voices>();
    // ALC_SOFT_pause_device, which emscripten offers through the procedure table.
    pauseDevice_ = reinterpret_cast<void (*)(void*)>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
    resumeDevice_ = reinterpret_cast<void (*)(void*)>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    return true;
}

void WebAudio::SetPaused(bool paused) {
    // A call before Open is dropped without being recorded, which is why Host pauses again when
    // the tab was hidden while the device opened.
    if (!device_ || paused == paused_ || !pauseDevice_ || !resumeDevice_) return;
    paused_ = paused;
    if (paused)
        pauseDevice_(device_);
    else
        resumeDevice_(device_);
}

// Zero before Open and while paused, whatever the voices themselves would report.
int WebAudio::AudibleVoices() const { return paused_ || !voices_ ? 0 : voices_->Audible(); }

bool WebAudio::IsAudible(const AudioSource& source) const { return !paused_ && voices_ && voices_->IsAudible(source); }

void WebAudio::Update(Engine& engine) {
    if (voices_) voices_->Sync(engine);
}

}  // namespace Platform::Web

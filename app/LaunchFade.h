// Scene glue: the screen opens from black at launch and fades to black when the app quits,
// by animating the full-screen overlay's opacity.
#pragma once

#include "platform/Component.h"

class CanvasFullscreenEffects;

namespace Lumora::App {

class LaunchFade : public Platform::Component {
public:
    CanvasFullscreenEffects* overlay = nullptr;
    bool fadeIn = true;  // off: the screen is already open at launch
    float fadeInSeconds = 0.6f;

    void FadeOut(float seconds);

protected:
    void Start() override;

private:
    Platform::Routine Fade(float from, float to, float seconds);
};

}  // namespace Lumora::App

// Drives a full-screen overlay image from one opacity value that the scene sets or animates. The overlay
// is touched only when the value changes, and switched off (not drawn transparent) at opacity 0.
#pragma once

#include "platform/Component.h"

namespace Platform {
class UIImage;
}

class CanvasFullscreenEffects : public Platform::Component {
public:
    void UpdateFadeInOut();

    Platform::UIImage* fadeInOut = nullptr;
    float fadeInOutAlpha = 0.0f;   // wanted opacity, 0..1
    float _fadeInOutAlpha = 0.0f;  // the opacity last taken over

protected:
    void Update() override { UpdateFadeInOut(); }
};

// The full-screen overlay's opacity.
#include "effects/CanvasFullscreenEffects.h"

#include "platform/UI.h"

// Passes a changed opacity on to the overlay image, recording it first, so a change made while no
// image is set is not repeated later.
void CanvasFullscreenEffects::UpdateFadeInOut() {
    if (fadeInOutAlpha == _fadeInOutAlpha) return;
    _fadeInOutAlpha = fadeInOutAlpha;
    if (!fadeInOut) return;
    if (_fadeInOutAlpha == 0.0f) {
        fadeInOut->SetEnabled(false);
        return;
    }
    fadeInOut->SetEnabled(true);
    fadeInOut->color = fadeInOut->color.WithAlpha(_fadeInOutAlpha);
}

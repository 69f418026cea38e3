// Opacity ramps of the overlay.
#include "app/LaunchFade.h"

#include "effects/CanvasFullscreenEffects.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace Lumora::App {

// Ramps the overlay's opacity frame by frame through one shared coroutine, from 1 to 0 at start
// and up to 1 on request.
void LaunchFade::Start() {
    if (overlay && fadeIn) StartCoroutine(Fade(1.0f, 0.0f, fadeInSeconds));
}

void LaunchFade::FadeOut(float seconds) {
    // A launch fade still running would keep writing the same alpha.
    StopAllCoroutines();
    // Interrupted at 0.4, the ramp climbs from 0.4 without a jump.
    if (overlay) StartCoroutine(Fade(overlay->fadeInOutAlpha, 1.0f, seconds));
}

Platform::Routine LaunchFade::Fade(float from, float to, float seconds) {
    float elapsed = 0.0f;
    overlay->fadeInOutAlpha = from;
    while (elapsed < seconds) {
        co_await Platform::NextFrame{};
        elapsed += Platform::Engine::Get().time().deltaTime;
        overlay->fadeInOutAlpha = Platform::Mathf::Lerp(from, to, seconds > 0.0f ? elapsed / seconds : 1.0f);
    }
    // Lands exactly on the target, also when zero `seconds` skips the loop.
    overlay->fadeInOutAlpha = to;
}

}  // namespace Lumora::App

// The wobble pauses rather than returns to its rest pose, so neither its stop nor its wake shows a jump.
#include "app/AmbientRest.h"

#include <cmath>

#include "effects/ShakeEffect.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace Lumora::App {

void AmbientRest::Update() {
    if (!wobble) return;
    auto& engine = Platform::Engine::Get();
    const Platform::Input& input = engine.input();
    const Platform::Vector3 g = input.acceleration();
    const bool shaken = seenAcceleration_ && (std::fabs(g.x - lastAcceleration_.x) > shakeThreshold ||
                                              std::fabs(g.y - lastAcceleration_.y) > shakeThreshold ||
                                              std::fabs(g.z - lastAcceleration_.z) > shakeThreshold);
    lastAcceleration_ = g;
    seenAcceleration_ = true;
    if (input.anyKeyOrPointer() || input.pointerHeld() || shaken) {
        idleSeconds_ = 0.0f;
        if (resting_) {
            resting_ = false;
            wobble->SetEnabled(true);
        }
        return;
    }
    idleSeconds_ += engine.time().deltaTime;
    // A wobble already switched off (reduced motion) is not this component's to wake later.
    if (!resting_ && idleSeconds_ >= restAfterSeconds && wobble->enabled()) {
        resting_ = true;
        wobble->SetEnabled(false);
    }
}

}  // namespace Lumora::App

// Component life-cycle transitions driven by the objects and the engine.
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Platform {

// Keeps the callbacks of a component in step with its object's activity and its own enabled flag.
// SetActiveState compares the state that should hold with the one last delivered and calls only
// what is due, so repeated calls with the same state deliver nothing twice. Coroutine calls go to
// the engine's scheduler with this component as the owner.
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyRequested_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The argument is the object's activity, not the new flag, which SetActiveState reads itself.
    // On an inactive object the flag just waits for the next activation.
    if (gameObject_ && gameObject_->activeInHierarchy()) SetActiveState(true);
}

// Brings the component in line with its object's activity and its own enabled flag.
void Component::SetActiveState(bool objectActive) {
    if (objectActive && !awoken_) {
        // Set before the call, so that SetEnabled used inside Awake does not run Awake again.
        awoken_ = true;
        Awake();
    }
    // Worked out after Awake, which may have disabled the component; OnEnable then stays away.
    const bool shouldBeEnabled = objectActive && enabled_ && !destroyRequested_;
    if (shouldBeEnabled && !enabledState_) {
        enabledState_ = true;
        OnEnable();
    } else if (!shouldBeEnabled && enabledState_) {
        enabledState_ = false;
        OnDisable();
    }
    // Disabling the component alone leaves its routines running; only the object's switch-off ends
    // them here.
    if (!objectActive) Engine::Get().routines().StopOwnedBy(this);
}

RoutineId Component::StartCoroutine(Routine routine) {
    return Engine::Get().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { Engine::Get().routines().Stop(id); }

void Component::StopAllCoroutines() { Engine::Get().routines().StopOwnedBy(this); }

}  // namespace Platform

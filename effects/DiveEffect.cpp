// The dive and return motions of one object.
#include "effects/DiveEffect.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/Transform.h"

using Platform::Quaternion;
using Platform::Vector3;

namespace {

// The signed amount of one axis. Draw order (magnitude, then sign) keeps seeded dives repeatable.
float DrawAmount(bool enabled, float maximum, bool alwaysMax, bool noSignChange) {
    // A disabled axis uses up no random numbers, so switching one on shifts the draws of the axes
    // after it in a seeded run.
    if (!enabled) return 0.0f;
    Platform::Random& random = Platform::Engine::Get().random();
    float amount = alwaysMax ? maximum : random.Range(0.0f, maximum);
    // The sign draw maps 0 to -1 and 1 to +1, so a maximum of 3 gives amounts between -3 and 3.
    if (!noSignChange) amount *= static_cast<float>(2 * random.Range(0, 2) - 1);
    return amount;
}

// Turn the short way: (180, 360) becomes (-180, 0); 180 itself stays. A half turn comes out of the
// float decomposition a hair above 180 (about 2e-5); the slack keeps it turning the positive way.
constexpr float kHalfTurnSlack = 1e-3f;
// For example 270 becomes -90, while 180.00002 is inside the slack and stays as it is.
float ShortWay(float degrees) { return degrees > 180.0f + kHalfTurnSlack ? degrees - 360.0f : degrees; }

}  // namespace

// Captures the rest pose that dives start from and returns end on, so the object must already
// stand at rest when this runs. A motion requested earlier is dropped, because isChanging is
// cleared here.
void DiveEffect::Start() {
    elapsedTime = 0.0f;
    isChanging = false;
    if (!HasTargets()) return;
    basePosition = objTransform->localPosition;
    baseRotation = objTransform->localRotation;
    baseScale = objTransform->localScale;
    baseColor = sRenderer->color;
    UpdateObjectParams();
}

bool DiveEffect::HasTargets() {
    if (objTransform && sRenderer) return true;
    if (!missingTargetsLogged_) {
        missingTargetsLogged_ = true;
        Platform::LogError("DiveEffect on '" + gameObject().name + "': objTransform or sRenderer is not set");
    }
    return false;
}

void DiveEffect::StartDive(bool isReturnMotion_, float diveTime_) {
    diveTime = diveTime_;
    isReturnMotion = isReturnMotion_;
    elapsedTime = 0.0f;
    // Must be set before UpdateObjectParams, which does nothing while the component is idle.
    isChanging = true;
    UpdateObjectParams();
}

void DiveEffect::ResetDive() {
    if (HasTargets()) {
        objTransform->localPosition = basePosition;
        objTransform->localRotation = baseRotation;
        sRenderer->color = baseColor;
        objTransform->localScale = baseScale;
    }
    // The motion is stopped even when the targets are missing; with isChanging false the call
    // below leaves the start and finish fields as they were.
    elapsedTime = 0.0f;
    isChanging = false;
    UpdateObjectParams();
}

void DiveEffect::UpdateObjectParams() {
    if (!isChanging) return;
    if (isReturnMotion) {
        // A return starts from wherever the object is, so it needs the object.
        if (!HasTargets()) {
            // Cancelling makes DiveIsFinished true, so a caller waiting for the return is not held
            // up. A dive without targets gets this far and is cancelled by its first Update
            // instead.
            isChanging = false;
            return;
        }
        StartReturnParams();
    } else {
        StartDiveParams();
    }
}

void DiveEffect::StartDiveParams() {
    // A dive begins at the captured rest pose, not at the current one, so starting it in the
    // middle of another motion makes the object jump to rest first.
    startPosition = basePosition;
    startRotation = baseRotation;
    const float x = DrawAmount(diveX, maxDistanceX, alwaysMaxX, noSignChangeX);
    const float y = DrawAmount(diveY, maxDistanceY, alwaysMaxY, noSignChangeY);
    const float z = DrawAmount(diveZ, maxDistanceZ, alwaysMaxZ, noSignChangeZ);
    const float rotX = DrawAmount(diveRotX, maxAngleRotX, alwaysMaxRotX, noSignChangeRotX);
    const float rotY = DrawAmount(diveRotY, maxAngleRotY, alwaysMaxRotY, noSignChangeRotY);
    const float rotZ = DrawAmount(diveRotZ, maxAngleRotZ, alwaysMaxRotZ, noSignChangeRotZ);
    finishPosition = startPosition + Vector3{x, y, z};
    // Absolute, not composed with the rest rotation.
    finishRotation = Quaternion::Euler(rotX, rotY, rotZ);
    extraRotationEuler = {rotX, rotY, rotZ};
    startColor = baseColor;
    finishColor = baseColor.WithAlpha(0.0f);
    startScale = baseScale;
    finishScale = diveScale;
}

void DiveEffect::StartReturnParams() {
    startPosition = objTransform->localPosition;
    startRotation = objTransform->localRotation;
    finishPosition = basePosition;
    finishRotation = baseRotation;
    // The rotation that turns the start into the rest rotation when multiplied on the right, the
    // same side on which Update applies the scaled angles. An angle of 350 is then shortened to
    // -10, so the object does not swing almost a full turn on its way home.
    const Vector3 relative = (Quaternion::Inverse(startRotation) * baseRotation).EulerAngles();
    extraRotationEuler = {ShortWay(relative.x), ShortWay(relative.y), ShortWay(relative.z)};
    startColor = sRenderer->color;
    finishColor = baseColor;
    startScale = objTransform->localScale;
    finishScale = baseScale;
}

void DiveEffect::Update() {
    if (!isChanging) {
        elapsedTime = 0.0f;
        return;
    }
    if (!HasTargets()) {
        isChanging = false;
        return;
    }
    elapsedTime += Platform::Engine::Get().time().deltaTime;
    if (diveTime > 0.0f) {
        const float x = elapsedTime / diveTime;
        // The share of the motion that has passed: 0.5 s of a 2 s motion gives 0.25. Past the end
        // the fraction wraps (1.1 gives 0.1), but ApplyFinishState overwrites that pose later in
        // the same call.
        const float t = Platform::Mathf::Clamp01(x - std::floor(x));
        const Vector3 d = finishPosition - startPosition;
        // An axis whose flag is off holds its start value during the motion and takes its finish
        // value only in ApplyFinishState.
        const Vector3 offset{diveX ? d.x * curveX.Evaluate(t) : 0.0f, diveY ? d.y * curveY.Evaluate(t) : 0.0f,
                             diveZ ? d.z * curveZ.Evaluate(t) : 0.0f};
        const Vector3 angles{diveRotX ? extraRotationEuler.x * curveRotX.Evaluate(t) : 0.0f,
                             diveRotY ? extraRotationEuler.y * curveRotY.Evaluate(t) : 0.0f,
                             diveRotZ ? extraRotationEuler.z * curveRotZ.Evaluate(t) : 0.0f};
        // Read even when diveZ is off, so changing curveZ alters the fade and the scaling of
        // objects that never move in depth.
        const float progress = curveZ.Evaluate(t);
        objTransform->localPosition = startPosition + offset;
        objTransform->localRotation = startRotation * Quaternion::Euler(angles);
        sRenderer->color = Platform::Color::Lerp(startColor, finishColor, progress);
        // Unclamped, so a curve that rises above 1 carries the scale past its finish value before
        // it settles.
        objTransform->localScale = Vector3::LerpUnclamped(startScale, finishScale, progress);
    }
    // Lands on the exact finish state whatever the curves end at. A length of 0 or less (which would
    // divide by zero above) ends here on the first frame.
    if (elapsedTime >= diveTime) ApplyFinishState();
}

// Clearing isChanging is what reports the end through DiveIsFinished. The object then keeps this
// pose, after a dive with zero alpha, until a new motion or ResetDive changes it.
void DiveEffect::ApplyFinishState() {
    objTransform->localPosition = finishPosition;
    objTransform->localRotation = finishRotation;
    sRenderer->color = finishColor;
    objTransform->localScale = finishScale;
    isChanging = false;
}

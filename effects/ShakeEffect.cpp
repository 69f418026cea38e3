// The six-axis wobble around a captured rest pose.
#include "effects/ShakeEffect.h"

#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {

// Indices 0 to 2 are the position offsets X, Y, Z and 3 to 5 the rotations about X, Y, Z. AxisAt
// and the indexing in Update both depend on this order.
constexpr int kAxisCount = 6;

// Position within a repeating unit cycle: 2.25 gives 0.25 and -0.25 gives 0.75. The clamp keeps
// the result within the 0 to 1 range in which the curves are read.
float Fraction(float x) { return Platform::Mathf::Clamp01(x - std::floor(x)); }

// 0 at x = 0, 1 at x = 1, 0 again at x = 2.
float PingPong(float x) {
    float m = std::fmod(x, 2.0f);
    // fmod keeps the sign of its first argument, so negative input has to be moved into 0 to 2:
    // -0.5 becomes 1.5, which yields 0.5.
    if (m < 0.0f) m += 2.0f;
    return 1.0f - std::fabs(m - 1.0f);
}

}  // namespace

// clang-format off
ShakeEffect::Axis ShakeEffect::AxisAt(int index) {
    // Each initializer must follow the member order of Axis. Several neighbours share a type, so
    // the compiler would accept two swapped entries without complaint.
    switch (index) {
        case 0:
            return {"X", shakeX, periodBaseX, randomizePeriodX, periodVarianceX, randomizeStartTimeX,
                    maxDistanceX, curveBasedX, curveX, periodX, randomStartTimeX};
        case 1:
            return {"Y", shakeY, periodBaseY, randomizePeriodY, periodVarianceY, randomizeStartTimeY,
                    maxDistanceY, curveBasedY, curveY, periodY, randomStartTimeY};
        case 2:
            return {"Z", shakeZ, periodBaseZ, randomizePeriodZ, periodVarianceZ, randomizeStartTimeZ,
                    maxDistanceZ, curveBasedZ, curveZ, periodZ, randomStartTimeZ};
        case 3:
            return {"RotX", shakeRotX, periodBaseRotX, randomizePeriodRotX, periodVarianceRotX, randomizeStartTimeRotX,
                    maxAngleRotX, curveBasedRotX, curveRotX, periodRotX, randomStartTimeRotX};
        case 4:
            return {"RotY", shakeRotY, periodBaseRotY, randomizePeriodRotY, periodVarianceRotY, randomizeStartTimeRotY,
                    maxAngleRotY, curveBasedRotY, curveRotY, periodRotY, randomStartTimeRotY};
        default:
            return {"RotZ", shakeRotZ, periodBaseRotZ, randomizePeriodRotZ, periodVarianceRotZ, randomizeStartTimeRotZ,
                    maxAngleRotZ, curveBasedRotZ, curveRotZ, periodRotZ, randomStartTimeRotZ};
    }
}
// clang-format on

bool ShakeEffect::HasTarget() {
    if (objTransform) return true;
    if (!missingTargetLogged_) {
        missingTargetLogged_ = true;
        Platform::LogError("ShakeEffect on '" + gameObject().name + "': objTransform is not set");
    }
    return false;
}

void ShakeEffect::Start() {
    elapsedTime = 0.0f;
    isShaking = true;
    UpdateObjectParams();
}

// Called in the middle of a shake, this takes the displaced pose as the new rest pose. Call
// StopShaking first to keep the old one.
void ShakeEffect::StartShaking() {
    UpdateObjectParams();
    isShaking = true;
    elapsedTime = 0.0f;
}

void ShakeEffect::StopShaking() {
    // Without this check, a stop while already still would pull an object that has since been
    // moved back to an outdated rest pose.
    if (!isShaking) return;
    isShaking = false;
    ResetPosition();
}

// Leaves isShaking alone, so during a running shake the next Update displaces the object again.
void ShakeEffect::ResetPosition() {
    if (!HasTarget()) return;
    objTransform->localPosition = startPosition;
    objTransform->localRotation = startRotation;
}

void ShakeEffect::UpdateObjectParams() {
    if (HasTarget()) {
        startPosition = objTransform->localPosition;
        startRotation = objTransform->localRotation;
    }
    Platform::Random& random = Platform::Engine::Get().random();
    // Every group draws, shaking or not, so switching one off leaves the draws of the others unchanged.
    for (int i = 0; i < kAxisCount; ++i) {
        Axis axis = AxisAt(i);
        // Axis holds references, so these assignments write the component's own fields. Starting
        // from the base values also clears earlier draws once an axis is no longer randomized.
        axis.period = axis.periodBase;
        axis.randomStartTime = 0.0f;
        if (axis.randomizePeriod) {
            const float u = random.Range(-axis.periodVariance, axis.periodVariance);
            // The variance is a fraction of the base period: with a base of 2 and a variance of
            // 0.2, a draw of -0.1 gives 1.8.
            axis.period = (u + 1.0f) * axis.periodBase;
        }
        // Drawn from the base period, so it can exceed a shortened one; Offset wraps it. An offset
        // of 1.8 with a period of 1.6 starts the curve at 0.125.
        if (axis.randomizeStartTime) axis.randomStartTime = random.Range(0.0f, axis.periodBase);
        // Only curve mode uses the drawn period; the triangle wave keeps to the base period.
        // Offset makes the same choice, and the two must agree for the error to match what is
        // seen.
        const float used = axis.curveBased ? axis.period : axis.periodBase;
        if (axis.shake && !(used > 0.0f)) {
            char period[32];
            std::snprintf(period, sizeof period, "%g", static_cast<double>(used));
            Platform::LogError("ShakeEffect on '" + gameObject().name + "': axis " + std::string(axis.name) +
                               " has a period of " + period + "; it stays still");
        }
    }
}

float ShakeEffect::Offset(const Axis& axis, float elapsed) const {
    if (!axis.shake) return 0.0f;
    const float period = axis.curveBased ? axis.period : axis.periodBase;
    // A zero period (a full variance can draw one) would divide by zero and feed NaN to the curve.
    if (!(period > 0.0f)) return 0.0f;
    // The triangle runs from -0.5 to 0.5 in one period and back in the next, so a full cycle takes
    // two. Amplitude 4 and period 1 give -2 at 0 s, 0 at 0.5 s and 2 at 1 s. In curve mode the
    // curve's value is used uncentred, and one pass takes one period.
    const float w = axis.curveBased ? axis.curve.Evaluate(Fraction((elapsed + axis.randomStartTime) / period))
                                    : PingPong(elapsed / period) - 0.5f;
    return axis.amplitude * w;
}

// Each frame is computed from the captured rest pose and the total elapsed time, not from the
// previous frame, so errors do not build up. Movement given to the object from outside during a
// shake is overwritten here.
void ShakeEffect::Update() {
    if (!isShaking) return;
    if (!HasTarget()) return;
    elapsedTime += Platform::Engine::Get().time().deltaTime;
    const float e = elapsedTime;
    float offsets[kAxisCount];
    for (int i = 0; i < kAxisCount; ++i) offsets[i] = Offset(AxisAt(i), e);
    objTransform->localPosition = startPosition + Platform::Vector3{offsets[0], offsets[1], offsets[2]};
    // Added to the rest pose's Euler angles and rebuilt, not composed as a product of rotations.
    const Platform::Vector3 s = startRotation.EulerAngles();
    objTransform->localRotation = Platform::Quaternion::Euler(s.x + offsets[3], s.y + offsets[4], s.z + offsets[5]);
}

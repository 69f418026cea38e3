// Wobbles one object around a captured rest pose on six independent axes (local position X, Y, Z and
// rotation about X, Y, Z), each as a triangle wave or along a repeating curve. Shakes from its first frame.
#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {
class Transform;
}

class ShakeEffect : public Platform::Component {
public:
    // Captures the rest pose from wherever the object is now and draws new periods.
    void StartShaking();
    // Back to the captured rest pose; nothing when already still.
    void StopShaking();
    void ResetPosition();
    // Captures the rest pose and draws the curve-mode periods and start offsets.
    void UpdateObjectParams();

    bool isShaking = false;
    float elapsedTime = 0.0f;
    Platform::Transform* objTransform = nullptr;
    Platform::Vector3 startPosition;
    Platform::Quaternion startRotation;

    bool shakeX = false;
    float periodBaseX = 0.0f;
    bool randomizePeriodX = false;
    float periodVarianceX = 0.0f;
    bool randomizeStartTimeX = false;
    float maxDistanceX = 0.0f;
    bool curveBasedX = false;
    Platform::AnimationCurve curveX;
    float periodX = 0.0f;
    float randomStartTimeX = 0.0f;

    bool shakeY = false;
    float periodBaseY = 0.0f;
    bool randomizePeriodY = false;
    float periodVarianceY = 0.0f;
    bool randomizeStartTimeY = false;
    float maxDistanceY = 0.0f;
    bool curveBasedY = false;
    Platform::AnimationCurve curveY;
    float periodY = 0.0f;
    float randomStartTimeY = 0.0f;

    bool shakeZ = false;
    float periodBaseZ = 0.0f;
    bool randomizePeriodZ = false;
    float periodVarianceZ = 0.0f;
    bool randomizeStartTimeZ = false;
    float maxDistanceZ = 0.0f;
    bool curveBasedZ = false;
    Platform::AnimationCurve curveZ;
    float periodZ = 0.0f;
    float randomStartTimeZ = 0.0f;

    bool shakeRotX = false;
    float periodBaseRotX = 0.0f;
    bool randomizePeriodRotX = false;
    float periodVarianceRotX = 0.0f;
    bool randomizeStartTimeRotX = false;
    float maxAngleRotX = 0.0f;
    bool curveBasedRotX = false;
    Platform::AnimationCurve curveRotX;
    float periodRotX = 0.0f;
    float randomStartTimeRotX = 0.0f;

    bool shakeRotY = false;
    float periodBaseRotY = 0.0f;
    bool randomizePeriodRotY = false;
    float periodVarianceRotY = 0.0f;
    bool randomizeStartTimeRotY = false;
    float maxAngleRotY = 0.0f;
    bool curveBasedRotY = false;
    Platform::AnimationCurve curveRotY;
    float periodRotY = 0.0f;
    float randomStartTimeRotY = 0.0f;

    bool shakeRotZ = false;
    float periodBaseRotZ = 0.0f;
    bool randomizePeriodRotZ = false;
    float periodVarianceRotZ = 0.0f;
    bool randomizeStartTimeRotZ = false;
    float maxAngleRotZ = 0.0f;
    bool curveBasedRotZ = false;
    Platform::AnimationCurve curveRotZ;
    float periodRotZ = 0.0f;
    float randomStartTimeRotZ = 0.0f;

protected:
    void Start() override;
    void Update() override;

private:
    // One axis' settings and drawn values, by reference into the fields above.
    struct Axis {
        const char* name;
        bool& shake;
        float& periodBase;
        bool& randomizePeriod;
        float& periodVariance;
        bool& randomizeStartTime;
        float& amplitude;
        bool& curveBased;
        Platform::AnimationCurve& curve;
        float& period;
        float& randomStartTime;
    };
    Axis AxisAt(int index);
    float Offset(const Axis& axis, float elapsed) const;
    bool HasTarget();

    bool missingTargetLogged_ = false;
};

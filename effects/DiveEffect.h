// Carries one object away from its rest pose (random offset in position and rotation, sprite fading out,
// scale going to a dive scale) and back again, along keyframed curves.
#pragma once

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {
class SpriteRenderer;
class Transform;
}  // namespace Platform

class DiveEffect : public Platform::Component {
public:
    // Starts a dive, or a return motion to the rest pose when isReturnMotion_ is true; replaces a running
    // motion. The object first moves on the next frame.
    void StartDive(bool isReturnMotion_, float diveTime_);
    bool DiveIsFinished() const { return !isChanging; }
    // Puts the object on the rest pose, rest tint and rest scale at once and stops any motion.
    void ResetDive();
    // Fixes the start and finish state of the motion being started; nothing while idle.
    void UpdateObjectParams();

    bool isChanging = false;
    float elapsedTime = 0.0f;
    Platform::Transform* objTransform = nullptr;
    Platform::SpriteRenderer* sRenderer = nullptr;
    float diveTime = 1.0f;
    Platform::Vector3 basePosition;
    Platform::Quaternion baseRotation;  // all zero until captured before the first frame
    Platform::Vector3 baseScale;
    Platform::Vector3 diveScale{0.5f, 0.5f, 0.5f};
    Platform::Vector3 startScale;
    Platform::Vector3 finishScale;
    Platform::Color baseColor;
    Platform::Color startColor;
    Platform::Color finishColor;
    Platform::Vector3 startPosition;
    Platform::Quaternion startRotation;
    Platform::Vector3 finishPosition;
    Platform::Quaternion finishRotation;
    // The whole extra rotation of the motion, scaled per axis by the rotation curves each frame.
    Platform::Vector3 extraRotationEuler;
    bool isReturnMotion = false;

    bool diveX = false;
    float maxDistanceX = 0.0f;
    bool alwaysMaxX = false;
    bool noSignChangeX = false;
    Platform::AnimationCurve curveX = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool diveY = false;
    float maxDistanceY = 0.0f;
    bool alwaysMaxY = false;
    bool noSignChangeY = false;
    Platform::AnimationCurve curveY = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool diveZ = false;
    float maxDistanceZ = 0.0f;
    bool alwaysMaxZ = false;
    bool noSignChangeZ = false;
    // Also drives the tint and the scale.
    Platform::AnimationCurve curveZ = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    bool diveRotX = false;
    float maxAngleRotX = 0.0f;
    bool alwaysMaxRotX = false;
    bool noSignChangeRotX = false;
    Platform::AnimationCurve curveRotX = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool diveRotY = false;
    float maxAngleRotY = 0.0f;
    bool alwaysMaxRotY = false;
    bool noSignChangeRotY = false;
    Platform::AnimationCurve curveRotY = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool diveRotZ = false;
    float maxAngleRotZ = 0.0f;
    bool alwaysMaxRotZ = false;
    bool noSignChangeRotZ = false;
    Platform::AnimationCurve curveRotZ = Platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

protected:
    void Start() override;
    void Update() override;

private:
    // False (with one error line) when the scene left a reference unset.
    bool HasTargets();
    void StartDiveParams();
    void StartReturnParams();
    void ApplyFinishState();

    bool missingTargetsLogged_ = false;
};

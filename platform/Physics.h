// A minimal rigid body for spinning (torque, angular velocity, its maximum, drag) and a sphere collider
// that the pointer can hit.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class Rigidbody : public Component {
public:
    Vector3 angularVelocity;  // radians per second, world axes
    float maxAngularVelocity = 7.0f;
    float angularDrag = 0.05f;
    float inertia = 1.0f;

    // A continuous torque: its effect scales with the frame's duration.
    void AddTorque(Vector3 torque) { accumulatedTorque_ += torque; }
    // One integration step: torque, drag, the speed limit, then the rotation.
    void Integrate(float deltaTime);

private:
    Vector3 accumulatedTorque_;
};

class SphereCollider : public Component {
public:
    Vector3 center;
    float radius = 0.5f;
    // Whether a world point, seen along the view axis, lies on the sphere's disc.
    bool ContainsOnScreenPlane(Vector3 worldPoint) const;
};

}  // namespace Platform

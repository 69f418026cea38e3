// Rigid-body spin integration and pointer hits on sphere colliders.
#include "platform/Physics.h"

#include "platform/GameObject.h"

namespace Platform {

// Advances a body's spin by one step and turns its transform to match, and tests whether a point
// falls on a sphere's disc. Torque gathered since the last step is spent once, then drag and the
// speed limit shape the velocity before it becomes a turn.
void Rigidbody::Integrate(float deltaTime) {
    angularVelocity += accumulatedTorque_ * (deltaTime / (inertia > 0.0f ? inertia : 1.0f));
    accumulatedTorque_ = {};
    // Dividing by 1 + drag * time keeps the factor positive for non-negative drag, so a long frame
    // slows the spin without reversing it.
    angularVelocity = angularVelocity * (1.0f / (1.0f + angularDrag * deltaTime));
    const float speed = angularVelocity.Magnitude();
    if (speed > maxAngularVelocity && speed > 0.0f) angularVelocity = angularVelocity * (maxAngularVelocity / speed);
    const float angle = angularVelocity.Magnitude() * deltaTime * Mathf::Rad2Deg;
    if (angle > 0.0f) {
        Transform& t = transform();
        t.SetRotation((Quaternion::AngleAxis(angle, angularVelocity) * t.rotation()).Normalized());
    }
}

bool SphereCollider::ContainsOnScreenPlane(Vector3 worldPoint) const {
    const Transform& t = transform();
    const Vector3 c = t.TransformPoint(center);
    const Vector3 s = t.lossyScale();
    // The largest absolute scale wins: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const float r = radius * std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    const float dx = worldPoint.x - c.x;
    const float dy = worldPoint.y - c.y;
    return dx * dx + dy * dy <= r * r;
}

}  // namespace Platform

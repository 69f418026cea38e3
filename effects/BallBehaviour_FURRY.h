// The fur skin's behaviour: feeds the ball's material the direction its coat leans, in the ball's own
// frame, through the vector property "_Gravity" that the fur shader reads: a slow wander, plus a sway
// that a jolt of the device or a spin of the ball sets going and a spring brings back to rest. The
// strands are the ball's outline, so while the skin is worn the glass over the ball is not drawn.
#pragma once

#include <memory>
#include <string>

#include "effects/BallBehaviour.h"
#include "platform/Math.h"

namespace Platform {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace Platform

class BallBehaviour_FURRY : public BallBehaviour {
public:
    static inline const std::string gravityProperty = "_Gravity";
    // The ball's child whose glass the coat replaces.
    static inline const std::string glassName = "Glass";

    void UpdateMaterial();

    // The ball; the object this component is on unless the scene sets another.
    Platform::GameObject* playerObject = nullptr;
    // Held shared so that a skin swapping the ball's materials cannot leave it dangling. Unless the scene
    // sets one, the own material instance of the mesh renderer on `playerObject`.
    std::shared_ptr<Platform::Material> playerMaterial;

    // The sway: how far a jolt (in g) and a spin (radians per second) lean the coat, the spring that
    // brings it back (per second squared) and its damping (per second), and the most it leans.
    float joltLean = 1.2f;
    float spinLean = 0.12f;
    float swayStiffness = 140.0f;
    float swayDamping = 7.0f;
    float maxSway = 1.2f;
    // The coat's lean from the sway now, in world axes.
    Platform::Vector3 sway() const { return swayOffset; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Sway(float deltaTime);
    void HideGlass();

    Platform::Vector3 swayOffset;
    Platform::Vector3 swayVelocity;
    // The device's acceleration, slowly followed: a jolt is what stands off it.
    Platform::Vector3 restAcceleration;
    bool restKnown = false;
    Platform::MeshRenderer* glass = nullptr;
};

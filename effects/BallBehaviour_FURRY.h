// The fur skin's behaviour: feeds the ball's material a slowly wandering downward direction, in the
// ball's own frame, through the vector property "_Gravity" that the fur shader reads.
#pragma once

#include <memory>
#include <string>

#include "effects/BallBehaviour.h"

namespace Platform {
class GameObject;
class Material;
}  // namespace Platform

class BallBehaviour_FURRY : public BallBehaviour {
public:
    static inline const std::string gravityProperty = "_Gravity";

    void UpdateMaterial();

    // The ball; the object this component is on unless the scene sets another.
    Platform::GameObject* playerObject = nullptr;
    // Held shared so that a skin swapping the ball's materials cannot leave it dangling. Unless the scene
    // sets one, the own material instance of the mesh renderer on `playerObject`.
    std::shared_ptr<Platform::Material> playerMaterial;

protected:
    void Awake() override;
    void Update() override { UpdateMaterial(); }
};

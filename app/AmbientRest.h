// Scene glue: the backdrop's slow wobble rests once the player has left the toy alone for a while, so
// that an idle screen draws nothing at all (a phone on the table, a tab left open); a key, a touch, the
// pointer or a shake wakes it where it stopped.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class ShakeEffect;

namespace Lumora::App {

class AmbientRest : public Platform::Component {
public:
    // How long the player may leave the toy alone before the wobble rests.
    float restAfterSeconds = 10.0f;
    // A change of the device's acceleration above this (in g) is a hand on the phone, not the sensor's
    // own noise.
    float shakeThreshold = 0.05f;
    ShakeEffect* wobble = nullptr;

protected:
    void Update() override;

private:
    float idleSeconds_ = 0.0f;
    Platform::Vector3 lastAcceleration_;
    bool seenAcceleration_ = false;
    bool resting_ = false;
};

}  // namespace Lumora::App

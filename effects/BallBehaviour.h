// Base of the per-skin ball behaviours, so that the ball can find and remove its current one
// without knowing its class.
#pragma once

#include "platform/Component.h"

class BallBehaviour : public Platform::Component {
public:
    ~BallBehaviour() override;
};

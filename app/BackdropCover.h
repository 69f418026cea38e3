// Scene glue: keeps the star backdrop large enough to cover the camera's whole view, whatever the
// window's shape (a wide, low window too), with room for its slow wobble.
#pragma once

#include "platform/Component.h"

namespace Lumora::App {

class BackdropCover : public Platform::Component {
public:
    // The scale it never goes below: how large the stars look in a portrait window.
    float minimumScale = 24.0f;

protected:
    void Update() override;
};

}  // namespace Lumora::App

// Scene glue: shows the simulated advertising network's banner and interstitial as interface objects,
// each labelled as a test advert, with a control that closes a shown interstitial.
#pragma once

#include "platform/Component.h"

namespace Platform {
class GameObject;
}

namespace Lumora::App {

class AdOverlay : public Platform::Component {
public:
    Platform::GameObject* banner = nullptr;
    Platform::GameObject* interstitial = nullptr;

    // What the interstitial's close control does.
    void CloseInterstitial();

protected:
    void Update() override;
};

}  // namespace Lumora::App

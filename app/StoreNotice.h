// Scene glue: tells the player, once per cause and in their language, that their progress cannot be
// saved now (a read-only or full store, one that cannot be used), and that another window has the
// store, in which case this window offers only to close.
#pragma once

#include "platform/Component.h"
#include "platform/Store.h"

namespace Platform {
class GameObject;
}
class LocalizationAgent;

namespace Lumora::App {

class StoreNotice : public Platform::Component {
public:
    Platform::GameObject* panel = nullptr;  // hidden until a cause comes up
    LocalizationAgent* text = nullptr;
    LocalizationAgent* buttonText = nullptr;

    // The text key that tells the player about `problem`; empty for none.
    static const char* KeyFor(Platform::StoreProblem problem);
    // What the notice's control does: closes it, or the game when another window has the store.
    void Press();

protected:
    void Update() override;

private:
    unsigned shown_ = 0;  // one bit per cause already shown
    Platform::StoreProblem showing_ = Platform::StoreProblem::None;
};

}  // namespace Lumora::App

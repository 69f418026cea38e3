// Follows the store's problem once per frame: a new cause shows the notice; a save that succeeds
// again takes it away.
#include "app/StoreNotice.h"

#include "localization/LocalizationAgent.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Lumora::App {

using Platform::StoreProblem;

// Shows the player each cause of a store problem at most once: Update polls the engine's store,
// marks a new cause in shown_ and puts its text key on the panel. Press then acts on the cause
// kept in showing_, so Update has to set showing_ before the panel can be pressed. Locked and
// NotAStore share one text.
const char* StoreNotice::KeyFor(StoreProblem problem) {
    switch (problem) {
        case StoreProblem::None: return "";
        case StoreProblem::ReadOnly: return "UI_SAVE_READ_ONLY";
        case StoreProblem::DiskFull: return "UI_SAVE_DISK_FULL";
        case StoreProblem::Locked:
        case StoreProblem::NotAStore: return "UI_SAVE_UNAVAILABLE";
        case StoreProblem::InUse: return "UI_STORE_IN_USE";
    }
    return "";
}

void StoreNotice::Update() {
    if (!panel) return;
    auto& engine = Platform::Engine::Get();
    const StoreProblem problem = engine.store().problem();
    if (problem == StoreProblem::None) {
        if (showing_ != StoreProblem::None && panel->activeSelf()) panel->SetActive(false);
        // Only showing_ is reset; shown_ keeps its bits, so a cause that comes back later stays
        // silent.
        showing_ = StoreProblem::None;
        return;
    }
    const unsigned bit = 1u << static_cast<unsigned>(problem);
    if (shown_ & bit) return;
    shown_ |= bit;
    showing_ = problem;
    const std::string key = KeyFor(problem);
    if (text) text->SetKey(key);
    // The button text must match what Press does for the same cause: quit for InUse, close
    // otherwise.
    if (buttonText) buttonText->SetKey(problem == StoreProblem::InUse ? "UI_QUIT_YES" : "UI_CLOSE");
    panel->SetActive(true);
    engine.events().Emit("notice", key);
}

void StoreNotice::Press() {
    if (showing_ == StoreProblem::InUse) {
        Platform::Engine::Get().device().Quit();
        return;
    }
    if (panel) panel->SetActive(false);
}

}  // namespace Lumora::App

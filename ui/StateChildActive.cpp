// Finds the child below the machine's object by name and switches it.
#include "ui/StateChildActive.h"

#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"

// Configure reads which child to switch and which way; the child is looked up at each entry rather
// than kept, so it need not exist at configuration, and a missing one is logged and nothing is
// switched.
void StateChildActive::Configure(const Platform::JsonObject& fields) {
    fields.Read("child", child);
    fields.Read("active", active);
    if (child.empty()) Platform::LogError("StateChildActive: the hook names no child; it switches nothing");
}

void StateChildActive::OnStateEnter(Platform::StateMachine& owner) {
    if (child.empty()) return;
    Platform::Transform* found = owner.gameObject().transform().Find(child);
    if (!found) {
        Platform::LogError("StateChildActive: \"" + owner.gameObject().name + "\" has no child \"" + child + "\"");
        return;
    }
    found->gameObject().SetActive(active);
}

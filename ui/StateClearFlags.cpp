// Clears the owning machine's booleans; integers and triggers stay.
#include "ui/StateClearFlags.h"

void StateClearFlags::OnStateEnter(Platform::StateMachine& owner) {
    for (const auto& p : owner.parameters())
        if (p.kind == Platform::ParameterKind::Bool) owner.SetBool(p.name, false);
}

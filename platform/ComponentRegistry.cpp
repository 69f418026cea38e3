// Component creation by type name.
#include "platform/ComponentRegistry.h"

#include "platform/Component.h"

namespace Platform {

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = factories_.find(std::string(typeName));
    return it == factories_.end() ? nullptr : it->second();
}

}  // namespace Platform

// Registers the effect components that scene data can add by name.
#pragma once

namespace Platform {
class ComponentRegistry;
}

void RegisterEffectComponents(Platform::ComponentRegistry& registry);

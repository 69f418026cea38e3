// The lines the driver prints for its "print" commands, read from the live scene.
#pragma once

#include <string>

#include "app/SceneBuilder.h"

namespace Platform {
class KeyValueStore;
}

namespace Lumora::App {

std::string StateLine(const SceneHandles& handles);
std::string PrefsLines(const Platform::KeyValueStore& store);
std::string PanelsLine();
std::string AudioLine();
std::string ShopLines();
float ShakeThreshold();

}  // namespace Lumora::App

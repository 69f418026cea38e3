// Builds the one scene of the app from code and the data folder.
#pragma once

#include <string>

namespace Platform {
class Engine;
class GameObject;
class ScrollView;
class StateMachine;
class TextMesh;
}  // namespace Platform

class SkinUnlockNotice;

namespace Lumora::App {

// What the driver and the backends need to reach directly.
struct SceneHandles {
    Platform::StateMachine* menuStateMachine = nullptr;
    Platform::GameObject* ball = nullptr;
    Platform::TextMesh* answerDisplay = nullptr;
    Platform::ScrollView* shopScroll = nullptr;
    // The confirmation Delete progress opens over the settings panel.
    Platform::GameObject* deleteConfirm = nullptr;
    // The game screen's message when play unlocks a skin, and the shop button's badge.
    SkinUnlockNotice* unlockNotice = nullptr;
};

// Registers the game's component and hook types, then builds every object. Bad or missing data
// files are logged and replaced by built-in defaults so that the game still plays.
SceneHandles BuildScene(Platform::Engine& engine, const std::string& dataFolder);

}  // namespace Lumora::App

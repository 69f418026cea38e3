// The game's three states.
#pragma once

#include <string_view>

// Lists the states the game moves between and gives each a fixed name; a value outside the list
// reads as "Menu".
enum class GameplayState { Menu = 0, Playing = 1, WaitingForAnswer = 2 };

inline std::string_view GameplayStateName(GameplayState state) {
    switch (state) {
        case GameplayState::Menu: return "Menu";
        case GameplayState::Playing: return "Playing";
        case GameplayState::WaitingForAnswer: return "WaitingForAnswer";
    }
    return "Menu";
}

// The screens the menu manager knows; a menu state names its screen by the value's name.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/EnumNames.h"

// Screens travel as text in state definitions and as values in the code: ParseUIState turns a name
// into a value, or into nothing when no row matches, and UIStateName goes back for log messages. A
// new screen needs an enumerator, a row in the table and a case in both of UI_Manager's switches.
enum class UI_State {
    MenuSettings = 0,
    MenuShop = 1,
    MenuAbout = 2,
    MenuTutorial = 3,
    MenuRate = 4,
    MenuQuit = 5,
    GameplayMain = 6,
    MenuOwnAnswers = 7,
    MenuHistory = 8
};

// The size is written by hand and has to grow with each added row.
inline constexpr Platform::EnumNameTable<UI_State, 9> kUIStateNames{{
    {UI_State::MenuSettings, "MenuSettings"},
    {UI_State::MenuShop, "MenuShop"},
    {UI_State::MenuAbout, "MenuAbout"},
    {UI_State::MenuTutorial, "MenuTutorial"},
    {UI_State::MenuRate, "MenuRate"},
    {UI_State::MenuQuit, "MenuQuit"},
    {UI_State::GameplayMain, "GameplayMain"},
    {UI_State::MenuOwnAnswers, "MenuOwnAnswers"},
    {UI_State::MenuHistory, "MenuHistory"},
}};

inline std::string_view UIStateName(UI_State state) { return Platform::EnumName(kUIStateNames, state, "MenuSettings"); }

// Exact, case-sensitive comparison.
inline std::optional<UI_State> ParseUIState(std::string_view name) {
    return Platform::EnumFromName(kUIStateNames, name);
}

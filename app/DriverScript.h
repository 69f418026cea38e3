// The scripted driver's command language: one command a line, '#' starts a comment.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace Lumora::App {

// The frame a script's `wait` and movements step by.
inline constexpr float kScriptFrameTime = 1.0f / 60.0f;

struct DriverCommand {
    enum class Kind {
        Frames,
        Wait,
        Tap,
        Drag,
        Accel,
        Shake,
        Back,
        Click,
        Trigger,
        PrefSet,
        PrintState,
        PrintPrefs,
        PrintPanels,
        PrintAudio,
        PrintShop,
        PrintControls,
        PrintHistory,
        PrintOwn,
        Type,
        Scroll,
        Key,
        Quit
    };
    Kind kind;
    int line = 0;
    int count = 0;  // frames of `frames`, `drag` and `wait`; the value of `pref set KEY int`
    float values[3] = {0.0f, 0.0f, 0.0f};
    std::string name;
    std::string type;
    std::string text;
};

struct ParsedScript {
    std::vector<DriverCommand> commands;
    // The first line that could not be understood, with the reason.
    std::optional<std::string> error;
};

ParsedScript ParseScript(std::istream& in);

// The names `key` understands: Space, Return (or Enter), Tab, Shift+Tab, Left, Right, Escape, S, and
// for a text field Backspace, Delete, Home, End.
std::optional<Platform::KeyCode> ParseKeyName(const std::string& name);

}  // namespace Lumora::App

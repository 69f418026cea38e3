// Where the desktop window opens and how large: the first time as large as the screen's work area
// allows at the game's portrait shape, then where the player last left it. The place is the desktop
// backend's own, kept in $XDG_CONFIG_HOME/lumora/window.json (else ~/.config/lumora/window.json),
// never in the game's store: it is a fact about this machine's screens, not about the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Platform::Desktop {

class WindowPlacement {
public:
    // The game's shape (width over height) and the smallest window it still reads in.
    static constexpr double kAspect = 9.0 / 16.0;
    static constexpr int kMinimumWidth = 270;
    static constexpr int kMinimumHeight = 480;
    // The share of the work area's height a first window takes.
    static constexpr double kFirstHeightShare = 0.9;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowPlacement&) const = default;

    // The file's place: empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::string DefaultPath();
    // Nothing when the file is missing (`problem` left empty) or cannot be used (`problem` says why).
    static std::optional<WindowPlacement> Load(const std::string& path, std::string* problem);
    // Writes the file (and its folder) whole, through a temporary file; false and `error` on failure.
    bool Save(const std::string& path, std::string* error) const;

    // A first window in `workArea` (x, y, width, height): 90% of its height at the game's shape,
    // narrower if the area is, centred.
    static WindowPlacement First(const WindowPlacement& workArea);
    // A remembered window brought onto the screens it may now find: the work area that holds its centre
    // keeps it (shrunk to fit, never below the minimum); off every one, it is a first window again.
    WindowPlacement OnScreen(const std::vector<WindowPlacement>& workAreas) const;
};

}  // namespace Platform::Desktop

// The lines the driver prints for its "print" commands, read from the live scene.
#pragma once

#include <iosfwd>
#include <string>

#include "app/SceneBuilder.h"

namespace Platform {
class Engine;
class KeyValueStore;
}  // namespace Platform

namespace Lumora::App {

std::string StateLine(const SceneHandles& handles);
std::string PrefsLines(const Platform::KeyValueStore& store);
// The menu panels on screen, then the confirmation over the settings when it is open.
std::string PanelsLine(const SceneHandles& handles);
std::string AudioLine();
std::string ShopLines();
// The controls a keyboard or a screen reader reaches now, in reading order, one a line:
// `control NAME "LABEL"`, then ` on` or ` off` for a switch, ` focused` for the focused one and
// ` editing` for a text field being edited.
std::string ControlsLines(Platform::Engine& engine);
// The answer history, newest first: `history N "TEXT" skin=TYPE own=0|1`, N from 1.
std::string HistoryLines();
// The player's own answers as stored, one a line: `own N "TEXT"`, N counted from 1.
std::string OwnAnswersLines();
float ShakeThreshold();
// Prints "event trigger NAME" and "event enter STATE" for the menu state machine, as they happen.
void PrintMenuEvents(const SceneHandles& handles, std::ostream& out);

}  // namespace Lumora::App

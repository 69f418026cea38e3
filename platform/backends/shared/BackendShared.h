// What several backends need alike, kept here so that no backend borrows from another: the user's
// store file, the machine's language, the quit plugin, the system's clock and where a picture is
// saved. See platform/Backend.h.
#pragma once

#include <string>

#include "platform/Device.h"

namespace Platform {

class Engine;

// The user's own store: $XDG_DATA_HOME/lumora/store.db, else ~/.local/share/lumora/store.db; the
// folder is created.
std::string UserStorePath();

// The language of this machine's locale (LC_ALL, LC_MESSAGES, then LANG); Unknown when none says.
SystemLanguage SystemLanguageFromEnvironment();

// The quit plugin every backend offers: class "AN_QuitHelper", static "Instance", method "AN_Exit".
void RegisterQuitPlugin(Engine& engine);

// The engine's wall clock reads the system's clock and time zone (a host with a real clock).
void InstallSystemClock(Engine& engine);

// `folder`/`name`, or with "-2", "-3", ... before the extension where that file exists already, so that
// a picture never replaces another.
std::string FreeFilePath(const std::string& folder, const std::string& name);

}  // namespace Platform

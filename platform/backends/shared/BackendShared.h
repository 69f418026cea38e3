// What several backends need alike, kept here so that no backend borrows from another: the user's
// store file, the machine's language and the quit plugin. See platform/Backend.h.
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

// The save at the end of a run. False, with a closing error line, when the run's settings could not
// be stored (the store said why when it first failed): the run then ends with status 1.
bool SaveBeforeExit(Engine& engine);

// The quit plugin every backend offers: class "AN_QuitHelper", static "Instance", method "AN_Exit".
void RegisterQuitPlugin(Engine& engine);

}  // namespace Platform

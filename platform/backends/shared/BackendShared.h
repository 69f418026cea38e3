// What several backends need alike, kept here so that no backend borrows from another: the user's
// store file, the machine's language, a fresh random seed and the quit plugin. See platform/Backend.h.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Device.h"

namespace Platform {

class Engine;

// The user's own store: $XDG_DATA_HOME/lumora/store.db, else ~/.local/share/lumora/store.db; the
// folder is created.
std::string UserStorePath();

// The language of this machine's locale (LC_ALL, LC_MESSAGES, then LANG); Unknown when none says.
SystemLanguage SystemLanguageFromEnvironment();

// A seed that differs from run to run: the operating system's entropy, mixed with the clock for where
// that source is not random. A run that must repeat passes its own seed instead.
std::uint32_t FreshSeed();

// The quit plugin every backend offers: class "AN_QuitHelper", static "Instance", method "AN_Exit".
void RegisterQuitPlugin(Engine& engine);

}  // namespace Platform

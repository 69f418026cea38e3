// The browser build has no SQLite: its store is LocalStorageStore. Code shared with the desktop that
// asks for a store file gets none, with the reason, as when a file cannot be opened.
#include "platform/Store.h"

namespace Platform {

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::string& path, std::string* error) {
    if (error) *error = "no SQLite in the browser build (asked for " + path + "); settings live in localStorage";
    return nullptr;
}

}  // namespace Platform

// The store of the browser build: every value in the page's localStorage under "lumora:" + key,
// typed by a one-letter prefix ("i:", "f:", "s:"). Each Save writes its changes straight through,
// so a closed tab or a reload keeps every saved value.
#pragma once

#include <memory>
#include <string>

#include "platform/Store.h"

namespace Platform::Web {

class LocalStorageStore final : public KeyValueStore {
public:
    static constexpr const char* kKeyPrefix = "lumora:";

    // Reads every stored value. A value that does not decode (damaged, or written by someone else)
    // reads as its default and is moved to DamagedKeyPrefix() + key, where no save writes over it;
    // each is listed in `problems` (one line each) so that the caller can log them once the log exists.
    static std::unique_ptr<LocalStorageStore> Load(std::string* problems = nullptr);

    // "i:12", "f:0.5", "s:text" and back; false for anything else.
    static std::string Encode(const StoredValue& value);
    // "lumora-damaged-<UTC time>:"
    static std::string DamagedKeyPrefix();
    static bool Decode(const std::string& text, StoredValue& out);

protected:
    bool Persist(const Changes& changes) override;
};

}  // namespace Platform::Web

// localStorage through EM_JS: one dump at start, one batch per Save that is undone when the
// browser refuses part of it (quota, storage switched off), so a save is all or nothing.
#include "platform/backends/web/LocalStorageStore.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// A JSON object of every "lumora:" entry with the prefix taken off; null when storage is unavailable.
// clang-format off
EM_JS(char*, lumora_storage_dump, (const char* prefixPtr), {
    const prefix = UTF8ToString(prefixPtr);
    const out = {};
    try {
        const storage = window.localStorage;
        for (let i = 0; i < storage.length; i++) {
            const key = storage.key(i);
            if (key !== null && key.startsWith(prefix)) out[key.substring(prefix.length)] = storage.getItem(key);
        }
    } catch (e) {
        console.warn("localStorage is not available: " + e);
        return 0;
    }
    const text = JSON.stringify(out);
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
});
// clang-format on

// Moves one entry to another key, so that nothing written later replaces it; 1 when it moved.
// clang-format off
EM_JS(int, lumora_storage_move, (const char* fromPtr, const char* toPtr), {
    const from = UTF8ToString(fromPtr);
    const to = UTF8ToString(toPtr);
    try {
        const storage = window.localStorage;
        const value = storage.getItem(from);
        if (value === null) return 0;
        storage.setItem(to, value);
        storage.removeItem(from);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Applies {"clear": bool, "set": {key: value}, "remove": [key]}; 1 when all of it was stored.
// clang-format off
EM_JS(int, lumora_storage_apply, (const char* prefixPtr, const char* batchPtr), {
    const prefix = UTF8ToString(prefixPtr);
    const batch = JSON.parse(UTF8ToString(batchPtr));
    let storage;
    try {
        storage = window.localStorage;
    } catch (e) {
        return 0;
    }
    const before = {};
    const remember = function(key) {
        if (!(key in before)) before[key] = storage.getItem(key);
    };
    try {
        if (batch.clear) {
            const doomed = [];
            for (let i = 0; i < storage.length; i++) {
                const key = storage.key(i);
                if (key !== null && key.startsWith(prefix)) doomed.push(key);
            }
            for (const key of doomed) {
                remember(key);
                storage.removeItem(key);
            }
        }
        for (const key of batch.remove) {
            remember(prefix + key);
            storage.removeItem(prefix + key);
        }
        for (const key in batch.set) {
            remember(prefix + key);
            storage.setItem(prefix + key, batch.set[key]);
        }
        return 1;
    } catch (e) {
        console.warn("localStorage refused the save: " + e);
        // Back to what was there: first everything touched goes, then the old values return, which
        // fitted before and so fit again.
        for (const key in before) {
            storage.removeItem(key);
        }
        for (const key in before) {
            try {
                if (before[key] !== null) storage.setItem(key, before[key]);
            } catch (ignored) {
            }
        }
        return 0;
    }
});
// clang-format on

}  // namespace

namespace Platform::Web {

std::string LocalStorageStore::Encode(const StoredValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return "i:" + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&value)) {
        // Nine significant digits bring every float back bit for bit.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(*f));
        return std::string("f:") + buffer;
    }
    return "s:" + std::get<std::string>(value);
}

bool LocalStorageStore::Decode(const std::string& text, StoredValue& out) {
    if (text.size() < 2 || text[1] != ':') return false;
    const std::string body = text.substr(2);
    switch (text[0]) {
        case 'i': {
            if (body.empty()) return false;
            char* end = nullptr;
            errno = 0;
            const long long v = std::strtoll(body.c_str(), &end, 10);
            if (*end || errno == ERANGE || v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        case 'f': {
            if (body.empty()) return false;
            char* end = nullptr;
            const float v = std::strtof(body.c_str(), &end);
            if (*end) return false;
            out = v;
            return true;
        }
        case 's': out = body; return true;
        default: return false;
    }
}

std::string LocalStorageStore::DamagedKeyPrefix() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    return std::string("lumora-damaged-") + stamp + ":";
}

std::unique_ptr<LocalStorageStore> LocalStorageStore::Load(std::string* problems) {
    auto store = std::unique_ptr<LocalStorageStore>(new LocalStorageStore());
    char* dump = lumora_storage_dump(kKeyPrefix);
    if (!dump) {
        if (problems) *problems += "localStorage is not available; settings last only until the page closes\n";
        return store;
    }
    const auto entries = nlohmann::json::parse(dump, nullptr, false);
    std::free(dump);
    if (!entries.is_object()) return store;
    for (const auto& [key, text] : entries.items()) {
        StoredValue value;
        if (text.is_string() && Decode(text.get<std::string>(), value)) {
            store->LoadValue(key, std::move(value));
        } else {
            // Kept under a key of its own, outside our prefix: the next save of the setting cannot
            // write over it, and erasing the settings leaves it.
            const std::string kept = DamagedKeyPrefix() + key;
            const bool moved = lumora_storage_move((std::string(kKeyPrefix) + key).c_str(), kept.c_str()) == 1;
            if (problems)
                *problems +=
                    "the stored setting \"" + key + "\" is unreadable and reads as its default; " +
                    (moved ? "its value is kept under \"" + kept + "\"" : std::string("it could not be kept aside")) +
                    "\n";
        }
    }
    return store;
}

bool LocalStorageStore::Persist(const Changes& changes) {
    nlohmann::json batch = {
        {"clear", changes.clearAll}, {"set", nlohmann::json::object()}, {"remove", nlohmann::json::array()}};
    for (const auto& [key, value] : changes.keys) {
        if (value)
            batch["set"][key] = Encode(*value);
        else
            batch["remove"].push_back(key);
    }
    // Texts the game stores are its own, but a replacement character is safer than an abort.
    const std::string text = batch.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (lumora_storage_apply(kKeyPrefix, text.c_str()) == 1) return true;
    // Said once: every later change would say it again. The values stay pending and go with the next save.
    if (!refusalLogged_ && Engine::Installed()) {
        refusalLogged_ = true;
        LogError("The browser refused to store the settings (storage full or switched off); "
                 "changes last only until the page closes");
    }
    return false;
}

}  // namespace Platform::Web

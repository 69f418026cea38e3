// localStorage through EM_JS: one dump at start, one batch per Save that is undone when the
// browser refuses part of it (quota, storage switched off), so a save is all or nothing.
#include "platform/backends/web/LocalStorageStore.h"

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/Engine.h"
#include "platform/JsonDocument.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"

namespace {

// Every "lumora:" entry, read one by one, as a JSON array of [key without the prefix, value]. An entry
// whose key or value is no well-formed text (a lone surrogate: nothing JSON or UTF-8 can carry) is
// moved to `keptPrefix` + its key as it stands and listed as {"damaged": key, "kept": name, "moved": 0|1},
// with the bad code units shown as U+FFFD. Null when storage is unavailable.
// clang-format off
EM_JS(char*, lumora_storage_dump, (const char* prefixPtr, const char* keptPrefixPtr), {
    const prefix = UTF8ToString(prefixPtr);
    const keptPrefix = UTF8ToString(keptPrefixPtr);
    const wellFormed = function(text) {
        try {
            encodeURIComponent(text);
            return true;
        } catch (e) {
            return false;
        }
    };
    const printable = function(text) {
        let out = "";
        for (let i = 0; i < text.length; i++) {
            const c = text.charCodeAt(i);
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.length) {
                const d = text.charCodeAt(i + 1);
                if (d >= 0xDC00 && d <= 0xDFFF) {
                    out += text[i] + text[i + 1];
                    i++;
                    continue;
                }
            }
            out += (c >= 0xD800 && c <= 0xDFFF) ? "\uFFFD" : text[i];
        }
        return out;
    };
    const out = [];
    let storage;
    const keys = [];
    try {
        storage = window.localStorage;
        for (let i = 0; i < storage.length; i++) {
            const key = storage.key(i);
            if (key !== null && key.startsWith(prefix)) keys.push(key);
        }
    } catch (e) {
        console.warn("localStorage is not available: " + e);
        return 0;
    }
    for (const key of keys) {
        let value = null;
        try {
            value = storage.getItem(key);
        } catch (e) {
        }
        if (value === null) continue;
        const name = key.substring(prefix.length);
        if (wellFormed(key) && wellFormed(value)) {
            out.push([name, value]);
            continue;
        }
        const kept = keptPrefix + name;
        let moved = 0;
        try {
            storage.setItem(kept, value);
            storage.removeItem(key);
            moved = 1;
        } catch (e) {
        }
        out.push({"damaged": printable(name), "kept": printable(kept), "moved": moved});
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

// Applies {"clear": bool, "set": {key: value}, "remove": [key]}; 1 when all of it was stored, 2 when
// the storage is full, 0 when it refused for another reason (switched off).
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
        if (batch["clear"]) {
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
        for (const key of batch["remove"]) {
            remember(prefix + key);
            storage.removeItem(prefix + key);
        }
        for (const key in batch["set"]) {
            remember(prefix + key);
            storage.setItem(prefix + key, batch["set"][key]);
        }
        return 1;
    } catch (e) {
        console.warn("localStorage refused the save: " + e);
        const full = (e && (e.name === "QuotaExceededError" || e.code === 22)) || /quota/i.test(String(e));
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
        return full ? 2 : 0;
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
    const std::string keptPrefix = DamagedKeyPrefix();
    char* dump = lumora_storage_dump(kKeyPrefix, keptPrefix.c_str());
    if (!dump) {
        if (problems) *problems += "localStorage is not available; settings last only until the page closes\n";
        return store;
    }
    const auto entries = JsonDocument::Parse(dump);
    std::free(dump);
    if (!entries || !entries->Root().IsArray()) {
        // Never a silent fresh start: the stored entries are left as they are for the next load.
        if (problems) *problems += "the stored settings could not be read; they are left as they are\n";
        return store;
    }
    auto keptAside = [problems](const std::string& key, const std::string& kept, bool moved) {
        if (!problems) return;
        *problems += "the stored setting \"" + key + "\" is unreadable and reads as its default; " +
                     (moved ? "its value is kept under \"" + kept + "\"" : std::string("it could not be kept aside")) +
                     "\n";
    };
    for (const JsonValue entry : entries->Root().elements()) {
        if (entry.IsObject()) {
            const auto text = [&entry](const char* name) {
                const auto field = entry.Find(name);
                return std::string(field ? field->AsString() : std::string_view());
            };
            const auto moved = entry.Find("moved");
            keptAside(text("damaged"), text("kept"), moved && moved->AsNumber() == 1);
            continue;
        }
        if (entry.size() != 2) continue;
        auto element = entry.elements().begin();
        const JsonValue name = *element, stored = *++element;
        if (!name.IsString() || !stored.IsString()) continue;
        const std::string key(name.AsString());
        StoredValue value;
        if (Decode(std::string(stored.AsString()), value)) {
            store->LoadValue(key, std::move(value));
        } else {
            // Kept under a key of its own, outside our prefix: the next save of the setting cannot
            // write over it, and erasing the settings leaves it.
            const std::string kept = keptPrefix + key;
            keptAside(key, kept, lumora_storage_move((std::string(kKeyPrefix) + key).c_str(), kept.c_str()) == 1);
        }
    }
    return store;
}

bool LocalStorageStore::Persist(const Changes& changes) {
    // {"clear": bool, "remove": [key], "set": {key: value}}, the keys in order.
    JsonWriter batch;
    batch.BeginObject().Key("clear").Bool(changes.clearAll).Key("remove").BeginArray();
    for (const auto& [key, value] : changes.keys)
        if (!value) batch.String(key);
    batch.EndArray().Key("set").BeginObject();
    // Bytes that are not UTF-8 go as U+FFFD, so that the batch stays text the page can read.
    for (const auto& [key, value] : changes.keys)
        if (value) batch.Key(key).String(Encode(*value));
    const std::string& text = batch.EndObject().EndObject().text();
    const int result = lumora_storage_apply(kKeyPrefix, text.c_str());
    if (result == 1) {
        ClearProblem();
        return true;
    }
    // Said once per cause: every later change would say it again. The values stay pending and go with
    // the next save that the browser takes.
    if (result == 2)
        ReportProblem(StoreProblem::DiskFull, "Store: the browser's storage is full; the settings are kept in memory "
                                              "and saved again at the next change");
    else
        ReportProblem(StoreProblem::ReadOnly, "Store: the browser refused to store the settings (storage switched "
                                              "off); the settings are kept in memory and saved again at the next "
                                              "change");
    return false;
}

}  // namespace Platform::Web

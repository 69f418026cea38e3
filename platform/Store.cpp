// Typed reads and the pending change set shared by every store backend.
#include "platform/Store.h"

namespace Platform {

// Holds values in memory and, beside them, the changes not yet handed to the backend. A write or
// delete updates both at once, so reads see it immediately, while Save passes the pending set to
// Persist and empties it only on success. Error lines queue until a sink exists, then go straight
// to it.
std::int32_t KeyValueStore::GetInt(const std::string& key, std::int32_t fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* v = std::get_if<std::int32_t>(&it->second)) return *v;
    return fallback;
}

float KeyValueStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void KeyValueStore::Put(const std::string& key, StoredValue value) {
    values_[key] = value;
    pending_.keys[key] = std::move(value);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    values_.erase(key);
    // The empty entry must stay in the set: dropping the key instead would leave its stored value
    // in place.
    pending_.keys[key] = std::nullopt;
}

void KeyValueStore::DeleteAll() {
    values_.clear();
    // Earlier changes are covered by the clear. Keys written afterwards sit beside the flag, so a
    // backend has to clear first and then apply them.
    pending_.keys.clear();
    pending_.clearAll = true;
}

void KeyValueStore::SetErrorSink(ErrorSink sink) {
    errorSink_ = std::move(sink);
    if (!errorSink_) return;
    for (const auto& line : waitingErrors_) errorSink_(line);
    waitingErrors_.clear();
}

void KeyValueStore::ReportError(std::string line) {
    if (errorSink_)
        errorSink_(line);
    else
        waitingErrors_.push_back(std::move(line));
}

void KeyValueStore::ReportProblem(StoreProblem cause, const std::string& line) {
    problem_ = cause;
    // DiskFull has the value 2, so its mask is 4.
    const unsigned bit = 1u << static_cast<unsigned>(cause);
    if (saidProblems_ & bit) return;
    saidProblems_ |= bit;
    ReportError(line);
}

KeyValueStore::Changes KeyValueStore::Everything() const {
    Changes all;
    all.clearAll = true;
    for (const auto& [key, value] : values_) all.keys[key] = value;
    return all;
}

bool KeyValueStore::Save() {
    // A clear without any keys still counts as a change.
    if (!pending_.clearAll && pending_.keys.empty()) return true;
    if (!Persist(pending_)) return false;  // kept pending: the next save tries again
    pending_ = {};
    return true;
}

}  // namespace Platform

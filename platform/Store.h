// The persistent key-value store: integers, floats and texts under text keys.
// Values change in memory at once and reach persistent storage at Save(), one atomic commit each.
// A key read with another type than it holds reads as the default of the asked type.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Platform {

using StoredValue = std::variant<std::int32_t, float, std::string>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, std::int32_t value) { Put(key, value); }
    void SetFloat(const std::string& key, float value) { Put(key, value); }
    void SetString(const std::string& key, std::string value) { Put(key, std::move(value)); }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes every change since the last save; true when it is safely stored.
    bool Save();
    // Every key in byte order of its name.
    const std::map<std::string, StoredValue>& entries() const { return values_; }
    // Where the store's error lines go (a damaged file found at opening, a save that fails). A store
    // opens before the log exists, so lines wait here until a sink is given.
    using ErrorSink = std::function<void(const std::string&)>;
    void SetErrorSink(ErrorSink sink);

protected:
    // Backends persist the whole changed set in one transaction.
    struct Changes {
        bool clearAll = false;
        std::map<std::string, std::optional<StoredValue>> keys;  // nullopt: deleted
    };
    virtual bool Persist(const Changes& changes) = 0;
    void LoadValue(std::string key, StoredValue value) { values_[std::move(key)] = std::move(value); }
    void ReportError(std::string line);

private:
    void Put(const std::string& key, StoredValue value);
    std::map<std::string, StoredValue> values_;
    Changes pending_;
    ErrorSink errorSink_;
    std::vector<std::string> waitingErrors_;
};

// Nothing leaves memory: tests and the headless driver without a store file.
class MemoryStore final : public KeyValueStore {
public:
    int saveCount = 0;
    // Values kept for this run only, with the reason said once the log exists.
    static std::unique_ptr<MemoryStore> WithValues(std::map<std::string, StoredValue> values, std::string reason);

protected:
    bool Persist(const Changes&) override {
        ++saveCount;
        return true;
    }
};

// SQLite file; each Save is one committed transaction in WAL mode with full synchronisation, so a
// crash never tears a saved value and a commit costs one sync.
//
// Opening checks the file before anything is written to it. A damaged file, or one that is not a
// database, is moved aside under "<path>.damaged-<UTC time>" (with its -wal and -shm files) and every
// row that can still be read goes into a fresh store at the path. A database of another program (other
// tables, no prefs table) and a file locked by another process are left untouched: the values then
// live in memory for the run. Each case says so in one error line.
class SqliteStore final : public KeyValueStore {
public:
    // Null only when no file can be opened or created at the path; the reason is then in `error`.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path, std::string* error = nullptr);
    ~SqliteStore() override;

protected:
    bool Persist(const Changes& changes) override;

private:
    struct Statements;
    SqliteStore(void* db, std::string path);
    bool Prepare();
    bool Write(const Changes& changes);
    void* db_;
    std::string path_;
    std::unique_ptr<Statements> statements_;
    bool failing_ = false;  // a failed save was reported; the next success ends the episode
};

}  // namespace Platform

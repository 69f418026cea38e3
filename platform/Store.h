// The persistent key-value store: integers, floats and texts under text keys.
// Values change in memory at once and reach persistent storage at Save(), one atomic commit each.
// A key read with another type than it holds reads as the default of the asked type.
#pragma once

#include <cstdint>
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

protected:
    // Backends persist the whole changed set in one transaction.
    struct Changes {
        bool clearAll = false;
        std::map<std::string, std::optional<StoredValue>> keys;  // nullopt: deleted
    };
    virtual bool Persist(const Changes& changes) = 0;
    void LoadValue(std::string key, StoredValue value) { values_[std::move(key)] = std::move(value); }

private:
    void Put(const std::string& key, StoredValue value);
    std::map<std::string, StoredValue> values_;
    Changes pending_;
};

// Nothing leaves memory: tests and the headless driver without a store file.
class MemoryStore final : public KeyValueStore {
public:
    int saveCount = 0;

protected:
    bool Persist(const Changes&) override {
        ++saveCount;
        return true;
    }
};

// SQLite file; each Save is one committed transaction, so a crash never tears a saved value.
class SqliteStore final : public KeyValueStore {
public:
    // Null when the file cannot be opened or holds no usable table; the reason is logged.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error = nullptr);
    ~SqliteStore() override;

protected:
    bool Persist(const Changes& changes) override;

private:
    explicit SqliteStore(void* db) : db_(db) {}
    void* db_;
};

}  // namespace Platform

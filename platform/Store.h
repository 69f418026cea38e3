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

// Why the last save did not reach persistent storage; None once a save has.
enum class StoreProblem {
    None,
    ReadOnly,   // the file, its folder or the file system cannot be written
    DiskFull,   // no room left (a full disk, a browser's storage quota)
    Locked,     // another process holds the file's lock
    NotAStore,  // the path holds something else: a folder, another program's database, a file that cannot be read
    InUse,      // another window of the game has the store: this one may only read it
};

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
    // Why saves do not reach persistent storage now; None while they do. The game tells the player.
    StoreProblem problem() const { return problem_; }

protected:
    // Backends persist the whole changed set in one transaction.
    struct Changes {
        bool clearAll = false;
        std::map<std::string, std::optional<StoredValue>> keys;  // nullopt: deleted
    };
    virtual bool Persist(const Changes& changes) = 0;
    void LoadValue(std::string key, StoredValue value) { values_[std::move(key)] = std::move(value); }
    void ReportError(std::string line);
    // Records why saves fail; `line` is logged the first time this cause comes up in the run only.
    void ReportProblem(StoreProblem cause, const std::string& line);
    void ClearProblem() { problem_ = StoreProblem::None; }
    // The whole of what is in memory as one change set: what a store that was cut off writes once it
    // can write again.
    Changes Everything() const;

private:
    void Put(const std::string& key, StoredValue value);
    std::map<std::string, StoredValue> values_;
    Changes pending_;
    ErrorSink errorSink_;
    std::vector<std::string> waitingErrors_;
    StoreProblem problem_ = StoreProblem::None;
    unsigned saidProblems_ = 0;  // one bit per cause already logged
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

// SQLite file; each Save is one committed transaction in WAL mode with full synchronisation, so a
// crash never tears a saved value and a commit costs one sync.
//
// Opening checks the file before anything is written to it. A damaged file, or one that is not a
// database, is moved aside under "<path>.damaged-<UTC time>" (with its -wal and -shm files) and every
// row that can still be read goes into a fresh store at the path. A database of another program (other
// tables, no prefs table), a folder, a file that cannot be read, written or locked are left untouched:
// the values then live in memory, and each later save tries the path again; once it can be written, it
// takes everything in memory. Each cause says so in one error line.
//
// One window at a time: the store holds an advisory lock on "<path>.lock" for as long as it is open.
// A second store on the same path reads the values and saves nothing (StoreProblem::InUse).
class SqliteStore final : public KeyValueStore {
public:
    // Never null natively (the browser build has no SQLite and gives none); when the store cannot
    // write at opening, `error` gets the line that says why.
    static std::unique_ptr<KeyValueStore> Open(const std::string& path, std::string* error = nullptr);
    ~SqliteStore() override;

protected:
    bool Persist(const Changes& changes) override;

private:
    struct Statements;
    struct Examined;
    explicit SqliteStore(std::string path);
    bool TakeLock();
    // Opens, checks (and salvages) the file; true when it is ours and writable. Otherwise the cause is
    // reported and the values read, if any, are in `examined`.
    bool Attach(Examined& examined, bool atStart);
    void Detach();
    bool Prepare();
    bool Write(const Changes& changes);
    int WriteOnce(const Changes& changes, std::string& message);
    void Fail(StoreProblem cause, const std::string& why);
    std::string lastFailure_;
    void* db_ = nullptr;
    std::string path_;
    std::unique_ptr<Statements> statements_;
    int lockFd_ = -1;
    bool writable_ = false;      // db_ is a connection of ours that writes
    bool contentKnown_ = false;  // the file's rows are in memory (or it had none): memory may replace it
    bool inUse_ = false;         // another window holds the store for its whole run
};

}  // namespace Platform

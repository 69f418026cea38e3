// The store in an SQLite file: one table of typed values. Opening checks the file first (its schema,
// `PRAGMA quick_check` and a clean read of every row) and never writes to a file that fails; each save
// is one transaction in WAL mode with full synchronisation, through statements prepared once.
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include "platform/Store.h"
#include "platform/backends/shared/SqliteSalvage.h"

namespace Platform {

namespace {

sqlite3* Db(void* p) { return static_cast<sqlite3*>(p); }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Long enough for another process to finish a commit; bounded so that a lock held for good costs a
// save, not the game.
constexpr int kBusyMilliseconds = 2000;
// Once a save has failed, retries wait less: the game must not stall at every change.
constexpr int kRetryBusyMilliseconds = 100;

// The checks and the salvage of a file from elsewhere stop after this much work (in SQLite's steps of
// a thousand instructions): far beyond what a store of settings takes, and short of a hang.
constexpr int kCheckBudget = 20000;

int SpendBudget(void* left) { return --*static_cast<int*>(left) < 0 ? 1 : 0; }

enum class Verdict { Ours, Damaged, Foreign, Locked, Unreadable };

struct Inspection {
    Verdict verdict = Verdict::Ours;
    std::string reason;
    bool fresh = false;  // no table yet: a new or empty file
    std::map<std::string, StoredValue> rows;
    int rc = SQLITE_OK;  // what SQLite said when the read failed, and the system's errno with it
    int err = 0;
};

Verdict FromError(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT: return Verdict::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return Verdict::Locked;
        case SQLITE_INTERRUPT: return Verdict::Damaged;  // the check's budget ran out: no sound store does that
        default: return Verdict::Unreadable;
    }
}

Inspection Failed(sqlite3* db, int rc) {
    return {FromError(rc), sqlite3_errmsg(db), false, {}, rc, sqlite3_system_errno(db)};
}

// Reads the file through `db` without writing to it: schema, quick check, every row.
Inspection Inspect(sqlite3* db) {
    Inspection result;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc);
    bool prefsTable = false;
    bool others = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const std::string t = type ? type : "";
        const std::string n = name ? name : "";
        // SQLite's own objects (the key index, statistics) belong to whatever file they are in.
        if (t == "table" && n == "prefs")
            prefsTable = true;
        else if (n.rfind("sqlite_", 0) != 0)
            others = true;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Failed(db, rc);
    if (others)
        return {
            Verdict::Foreign, prefsTable ? "it holds other tables beside prefs" : "it holds no prefs table", false, {}};
    if (!prefsTable) {
        result.fresh = true;
        return result;
    }

    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Failed(db, rc);
    rc = sqlite3_step(stmt);
    std::string check;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        check = text ? text : "";
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return Failed(db, rc);
    if (check != "ok") return {Verdict::Damaged, "quick_check: " + check, false, {}};

    const std::string sql = std::string("SELECT ") + SqliteSalvage::kSelectColumns + " FROM prefs";
    rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return {Verdict::Damaged, std::string("the prefs table has another shape: ") + sqlite3_errmsg(db), false, {}};
    std::string key;
    StoredValue value;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (SqliteSalvage::DecodeRow(stmt, 0, key, value)) result.rows[key] = value;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return Failed(db, rc);
    return result;
}

sqlite3* OpenConnection(const std::string& path, int flags, int* rc, int busyMilliseconds) {
    sqlite3* db = nullptr;
    *rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (*rc != SQLITE_OK) return db;  // closed by the caller, after reading the message
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyMilliseconds);
    // A file from elsewhere must not run its own code, and an unclean close must not checkpoint a
    // damaged file: nothing is written before the checks pass.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Exec(db, "PRAGMA cell_size_check=ON");
    return db;
}

std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

struct Cause {
    StoreProblem problem;
    std::string what;
};

// What stops writes, from SQLite's code and the system's errno behind it.
Cause Classify(int rc, int err) {
    if ((rc & 0xff) == SQLITE_FULL || err == ENOSPC || err == EDQUOT) return {StoreProblem::DiskFull, "disk full"};
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return {StoreProblem::Locked, "locked by another process"};
        case SQLITE_READONLY: return {StoreProblem::ReadOnly, "read-only"};
        default: break;
    }
    if (err == EROFS || err == EACCES || err == EPERM) return {StoreProblem::ReadOnly, "read-only"};
    if ((rc & 0xff) == SQLITE_CANTOPEN) return {StoreProblem::ReadOnly, "read-only, its folder cannot be written"};
    return {StoreProblem::ReadOnly, "write failed"};
}

// A path SQLite cannot open at all: a folder, a folder that is missing, or a file it may not touch.
Cause PathCause(const std::string& path, int rc, int err) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return {StoreProblem::NotAStore, "it is a folder, not a store file"};
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec))
        return {StoreProblem::NotAStore, "its folder " + parent.string() + " does not exist"};
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec))
        return {StoreProblem::NotAStore, "it is not a regular file"};
    return Classify(rc, err);
}

// SQLite makes the -wal and -shm files with the mode the store has at that moment: made while the
// store was read-only, they would keep it so after the store is writable again. Ours, they follow it.
void MatchSideFileModes(const std::string& path) {
    struct stat store {};
    if (::stat(path.c_str(), &store) != 0 || !S_ISREG(store.st_mode) || ::access(path.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = path + suffix;
        struct stat file {};
        if (::lstat(side.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid() &&
            ::access(side.c_str(), W_OK) != 0)
            ::chmod(side.c_str(), store.st_mode & 0666);
    }
}

// The promise every save failure makes, kept by the retry at each later save.
constexpr const char* kKeptInMemory = "the settings are kept in memory and saved again at the next change";

}  // namespace

struct SqliteStore::Statements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ~Statements() {
        for (sqlite3_stmt* s : {begin, commit, rollback, clear, put, del}) sqlite3_finalize(s);
    }
};

struct SqliteStore::Examined {
    std::map<std::string, StoredValue> rows;
    bool rowsRead = false;  // `rows` is what the file holds (nothing, for a fresh file)
    bool fresh = false;
    std::string salvaged;  // the line of a salvage done on the way, if any
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {}

bool SqliteStore::TakeLock() {
    if (lockFd_ >= 0) return true;
    const std::string lockPath = path_ + ".lock";
    // Not inherited: a browser started for a link must not keep the store locked after the game quits.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;  // no lock file in a folder that cannot be written: it is taken at the first save that can
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    lockFd_ = fd;
    return true;
}

void SqliteStore::Detach() {
    statements_.reset();
    if (db_) sqlite3_close(Db(db_));
    db_ = nullptr;
    writable_ = false;
}

bool SqliteStore::Attach(Examined& examined, bool atStart) {
    Detach();
    const int busy = atStart ? kBusyMilliseconds : kRetryBusyMilliseconds;
    if (!inUse_) MatchSideFileModes(path_);
    for (int attempt = 0;; ++attempt) {
        int rc = SQLITE_OK;
        int budget = kCheckBudget;
        // Another window's store is only looked at: never created, written or repaired from here.
        const int flags = inUse_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        sqlite3* db = OpenConnection(path_, flags, &rc, busy);
        if (rc != SQLITE_OK) {
            const int err = db ? sqlite3_system_errno(db) : errno;
            const std::string message = db ? sqlite3_errmsg(db) : "cannot open";
            sqlite3_close(db);
            const Cause cause = PathCause(path_, rc, err);
            Fail(cause.problem, "cannot open " + path_ + " (" + cause.what + ": " + message + ")");
            return false;
        }
        sqlite3_progress_handler(db, 1000, SpendBudget, &budget);
        Inspection seen = Inspect(db);
        const Inspection first = seen;
        bool readOnly = sqlite3_db_readonly(db, "main") == 1;
        // A WAL file in a folder it cannot write beside may still read when opened read-only, and a
        // closed one (nothing left in its log) always reads as an immutable file. Saves then fail, and say so.
        for (const std::string& readOnlyPath : {path_, ImmutableUri(path_)}) {
            if (seen.verdict != Verdict::Unreadable) break;
            sqlite3_close(db);
            db = OpenConnection(readOnlyPath, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &rc, busy);
            readOnly = true;
            if (rc == SQLITE_OK) {
                sqlite3_progress_handler(db, 1000, SpendBudget, &budget);
                Inspection again = Inspect(db);
                if (again.verdict != Verdict::Unreadable) seen = std::move(again);
            }
        }
        if (seen.verdict == Verdict::Damaged && attempt == 0 && !inUse_) {
            budget = kCheckBudget;
            auto rows = SqliteSalvage::ReadRows(db);
            sqlite3_close(db);
            std::string why;
            const std::string kept = SqliteSalvage::MoveAsideAndReplace(path_, rows, &why);
            if (kept.empty()) {
                const std::size_t count = rows.size();
                examined.rows = std::move(rows);
                examined.rowsRead = true;
                Fail(StoreProblem::ReadOnly, path_ + " is damaged (" + seen.reason + ") and " + why +
                                                 "; it is left as it is and " + std::to_string(count) +
                                                 " of its entries are kept in memory");
                return false;
            }
            examined.salvaged = "Store: " + path_ + " was damaged (" + seen.reason + "); it is kept as " + kept +
                                " and " + std::to_string(rows.size()) +
                                " of its entries were saved into a fresh store at " + path_;
            continue;
        }
        if (seen.verdict != Verdict::Ours) {
            sqlite3_close(db);
            if (!examined.salvaged.empty()) ReportError(examined.salvaged);
            switch (seen.verdict) {
                case Verdict::Foreign:
                    Fail(StoreProblem::NotAStore,
                         path_ + " is not a Lumora store (" + seen.reason + ") and is left untouched");
                    break;
                case Verdict::Locked:
                    Fail(StoreProblem::Locked, path_ + " is locked by another process (" + seen.reason + ")");
                    break;
                default: {
                    const Cause cause = PathCause(path_, first.rc, first.err);
                    Fail(cause.problem, path_ + " cannot be read (" + cause.what + ": " + seen.reason + ")");
                }
            }
            return false;
        }
        examined.rows = std::move(seen.rows);
        examined.rowsRead = true;
        examined.fresh = seen.fresh;
        if (readOnly) {
            // Read, but not ours to write now: why the first, writable try failed says what is in the way.
            sqlite3_close(db);
            if (!examined.salvaged.empty()) ReportError(examined.salvaged);
            const Cause cause = first.verdict == Verdict::Ours ? Cause{StoreProblem::ReadOnly, "read-only"}
                                                               : Classify(first.rc, first.err);
            Fail(cause.problem, "cannot save to " + path_ + " (" + cause.what +
                                    (first.reason.empty() ? "" : ": " + first.reason) + ")");
            return false;
        }
        // The checks passed: from here on the file is ours to write.
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db, kBusyMilliseconds);
        Exec(db, "PRAGMA journal_mode=WAL");  // an older store converts
        Exec(db, "PRAGMA synchronous=FULL");
        // A short log: on a nearly full disk it must not take the room that the next commit needs.
        Exec(db, "PRAGMA wal_autocheckpoint=16");
        Exec(db, "PRAGMA journal_size_limit=65536");
        if (seen.fresh) Exec(db, SqliteSalvage::kCreateTable);
        db_ = db;
        writable_ = true;
        if (!examined.salvaged.empty()) ReportError(examined.salvaged);
        return true;
    }
}

void SqliteStore::Fail(StoreProblem cause, const std::string& why) {
    if (inUse_) return;  // the one line that says the other window has it says enough
    lastFailure_ = "Store: " + why + "; " + kKeptInMemory;
    ReportProblem(cause, lastFailure_);
}

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::string& path, std::string* error) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path));
    Examined examined;
    if (!store->TakeLock()) {
        // Another window plays on this store: this one may look, never write, so neither loses progress.
        store->inUse_ = true;
        store->Attach(examined, true);
        store->Detach();
        store->ClearProblem();
        store->lastFailure_ = "Store: " + path +
                              " is in use by another Lumora window; this one saves nothing. Close the other window, "
                              "then start again";
        store->ReportProblem(StoreProblem::InUse, store->lastFailure_);
    } else if (store->Attach(examined, true)) {
        store->Prepare();
    }
    store->contentKnown_ = examined.rowsRead;
    for (auto& [key, value] : examined.rows) store->LoadValue(key, std::move(value));
    if (error) *error = store->problem() == StoreProblem::None ? std::string() : store->lastFailure_;
    return store;
}

bool SqliteStore::Prepare() {
    if (statements_) return true;
    sqlite3* db = Db(db_);
    auto s = std::make_unique<Statements>();
    if (!Exec(db, SqliteSalvage::kCreateTable)) return false;  // a fresh file that could not take its table
    const bool ok =
        sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &s->begin, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &s->commit, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "ROLLBACK", -1, SQLITE_PREPARE_PERSISTENT, &s->rollback, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &s->clear, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db,
                           "INSERT OR REPLACE INTO prefs (key, type, int_value, float_value, text_value) "
                           "VALUES (?, ?, ?, ?, ?)",
                           -1, SQLITE_PREPARE_PERSISTENT, &s->put, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db, "DELETE FROM prefs WHERE key = ?", -1, SQLITE_PREPARE_PERSISTENT, &s->del, nullptr) ==
            SQLITE_OK;
    if (ok) statements_ = std::move(s);
    return ok;
}

SqliteStore::~SqliteStore() {
    Save();
    Detach();
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool SqliteStore::Persist(const Changes& changes) {
    if (inUse_) return false;  // said at opening; the other window's saves must not be overwritten
    if (!writable_) {
        // Cut off before: the path is tried again, and once it takes writes it gets all that is in memory.
        if (!TakeLock()) {
            Fail(StoreProblem::InUse, path_ + " was taken by another Lumora window");
            return false;
        }
        Examined examined;
        if (!Attach(examined, false)) return false;
        if (!contentKnown_ && !examined.rows.empty()) {
            // Values this run never read (the file could not be read at start): they are not written over.
            Detach();
            Fail(StoreProblem::NotAStore, path_ + " can be read again but holds settings this run did not read; "
                                                  "they are left as they are");
            return false;
        }
        contentKnown_ = true;
        if (!Write(Everything())) return false;
        ClearProblem();
        return true;
    }
    if (!Write(changes)) return false;
    ClearProblem();
    return true;
}

bool SqliteStore::Write(const Changes& changes) {
    sqlite3* db = Db(db_);
    int failed = SQLITE_OK;
    std::string message;
    for (int attempt = 0; attempt < 2; ++attempt) {
        failed = WriteOnce(changes, message);
        if (failed == SQLITE_OK) return true;
        // A log that filled the disk is folded back into the file and cut to nothing, then the commit
        // is tried once more in the room that freed.
        if (Classify(failed, sqlite3_system_errno(db)).problem != StoreProblem::DiskFull) break;
        sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    const Cause cause = Classify(failed, sqlite3_system_errno(db));
    Fail(cause.problem, "cannot save to " + path_ + " (" + cause.what + ": " + message + ")");
    if (cause.problem == StoreProblem::Locked) {
        // Once a save has failed, retries wait less: the game must not stall at every change.
        sqlite3_busy_timeout(db, kRetryBusyMilliseconds);
    } else if (cause.problem != StoreProblem::DiskFull) {
        // A file that turned read-only (or vanished) is opened anew at the next save.
        Detach();
    }
    return false;
}

int SqliteStore::WriteOnce(const Changes& changes, std::string& message) {
    sqlite3* db = Db(db_);
    int rc = SQLITE_OK;
    message.clear();
    if (!Prepare()) {
        message = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    Statements& s = *statements_;
    auto step = [&](sqlite3_stmt* stmt) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && message.empty()) message = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    if (!step(s.begin)) return rc;
    bool ok = !changes.clearAll || step(s.clear);
    for (const auto& [key, value] : changes.keys) {
        if (!ok) break;
        sqlite3_stmt* stmt = value ? s.put : s.del;
        sqlite3_clear_bindings(stmt);
        sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            if (const auto* i = std::get_if<std::int32_t>(&*value)) {
                sqlite3_bind_int(stmt, 2, 0);
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(stmt, 2, 1);
                sqlite3_bind_double(stmt, 4, *f);
            } else {
                const auto& t = std::get<std::string>(*value);
                sqlite3_bind_int(stmt, 2, 2);
                sqlite3_bind_text(stmt, 5, t.c_str(), static_cast<int>(t.size()), SQLITE_STATIC);
            }
        }
        ok = step(stmt);
    }
    if (ok && step(s.commit)) {
        // Back to the full wait after a run of failed saves.
        sqlite3_busy_timeout(db, kBusyMilliseconds);
        return SQLITE_OK;
    }
    const int failed = rc;
    if (sqlite3_get_autocommit(db) == 0) step(s.rollback);
    return failed;
}

}  // namespace Platform

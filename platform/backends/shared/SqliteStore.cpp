// The store in an SQLite file: one table of typed values. Opening checks the file first (its schema,
// `PRAGMA quick_check` and a clean read of every row) and never writes to a file that fails; each save
// is one transaction in WAL mode with full synchronisation, through statements prepared once.
#include <sqlite3.h>

#include <cerrno>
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

Inspection Failed(sqlite3* db, int rc) { return {FromError(rc), sqlite3_errmsg(db), false, {}}; }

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

sqlite3* OpenConnection(const std::string& path, int flags, int* rc) {
    sqlite3* db = nullptr;
    *rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (*rc != SQLITE_OK) return db;  // closed by the caller, after reading the message
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyMilliseconds);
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

std::string SaveFailure(sqlite3* db, int rc, const std::string& message) {
    const int err = sqlite3_system_errno(db);
    std::string why;
    switch (rc & 0xff) {
        case SQLITE_READONLY: why = "read-only"; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: why = "locked by another process"; break;
        case SQLITE_FULL: why = "disk full"; break;
        default:
            if (err == ENOSPC || err == EDQUOT)
                why = "disk full";
            else if (err == EROFS || err == EACCES || err == EPERM)
                why = "read-only";
            else if ((rc & 0xff) == SQLITE_CANTOPEN)
                why = "its folder is not writable";
            else
                why = "write failed";
    }
    return why + ": " + message;
}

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

SqliteStore::SqliteStore(void* db, std::string path) : db_(db), path_(std::move(path)) {}

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::string& path, std::string* error) {
    std::optional<std::string> salvaged;  // the error line of a salvage done on this open
    for (int attempt = 0;; ++attempt) {
        int rc = SQLITE_OK;
        int budget = kCheckBudget;
        sqlite3* db = OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &rc);
        if (rc != SQLITE_OK) {
            if (error) *error = db ? sqlite3_errmsg(db) : "cannot open";
            sqlite3_close(db);
            return nullptr;
        }
        sqlite3_progress_handler(db, 1000, SpendBudget, &budget);
        Inspection seen = Inspect(db);
        // A WAL file in a folder it cannot write beside may still read when opened read-only, and a
        // closed one (nothing left in its log) always reads as an immutable file. Saves then fail, and say so.
        for (const std::string& readOnly : {path, ImmutableUri(path)}) {
            if (seen.verdict != Verdict::Unreadable) break;
            sqlite3_close(db);
            db = OpenConnection(readOnly, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, &rc);
            if (rc == SQLITE_OK) {
                sqlite3_progress_handler(db, 1000, SpendBudget, &budget);
                Inspection again = Inspect(db);
                if (again.verdict != Verdict::Unreadable) seen = std::move(again);
            }
        }
        if (seen.verdict == Verdict::Damaged && attempt == 0) {
            budget = kCheckBudget;
            const auto rows = SqliteSalvage::ReadRows(db);
            sqlite3_close(db);
            std::string why;
            const std::string kept = SqliteSalvage::MoveAsideAndReplace(path, rows, &why);
            if (kept.empty())
                return MemoryStore::WithValues(rows, "Store: " + path + " is damaged (" + seen.reason + ") and " + why +
                                                         "; it is left as it is and " + std::to_string(rows.size()) +
                                                         " of its entries are kept for this run only");
            salvaged = "Store: " + path + " was damaged (" + seen.reason + "); it is kept as " + kept + " and " +
                       std::to_string(rows.size()) + " of its entries were saved into a fresh store at " + path;
            continue;
        }
        if (seen.verdict != Verdict::Ours) {
            sqlite3_close(db);
            std::string what;
            switch (seen.verdict) {
                case Verdict::Foreign:
                    what = "is not a Lumora store (" + seen.reason + ") and is left untouched";
                    break;
                case Verdict::Locked: what = "is locked by another process (" + seen.reason + ")"; break;
                default: what = "cannot be read (" + seen.reason + ")"; break;
            }
            std::string line = "Store: " + path + " " + what + "; settings last for this run only";
            if (salvaged) line = *salvaged + "; " + line;
            return MemoryStore::WithValues(std::move(seen.rows), std::move(line));
        }
        // The checks passed: from here on the file is ours to write.
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        Exec(db, "PRAGMA journal_mode=WAL");  // an older store converts; a read-only one stays as it is
        Exec(db, "PRAGMA synchronous=FULL");
        if (seen.fresh) Exec(db, SqliteSalvage::kCreateTable);
        std::unique_ptr<SqliteStore> store(new SqliteStore(db, path));
        for (auto& [key, value] : seen.rows) store->LoadValue(key, std::move(value));
        store->Prepare();
        if (salvaged) store->ReportError(*salvaged);
        return store;
    }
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
    statements_.reset();
    sqlite3_close(Db(db_));
}

bool SqliteStore::Persist(const Changes& changes) {
    sqlite3* db = Db(db_);
    const bool ok = Write(changes);
    if (ok && failing_) {
        failing_ = false;
        sqlite3_busy_timeout(db, kBusyMilliseconds);
    }
    return ok;
}

bool SqliteStore::Write(const Changes& changes) {
    sqlite3* db = Db(db_);
    int rc = SQLITE_OK;
    std::string message;
    auto fail = [&](int code) {
        if (!failing_) {
            // Said once per run of failures: every later change would say it again.
            failing_ = true;
            const std::string why = SaveFailure(db, code, message.empty() ? sqlite3_errmsg(db) : message);
            ReportError("Store: cannot save to " + path_ + " (" + why +
                        "); the settings are kept in memory and saved again at the next change");
            sqlite3_busy_timeout(db, kRetryBusyMilliseconds);
        }
        return false;
    };
    if (!Prepare()) return fail(sqlite3_extended_errcode(db));
    Statements& s = *statements_;
    auto step = [&](sqlite3_stmt* stmt) {
        rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE && message.empty()) message = sqlite3_errmsg(db);
        sqlite3_reset(stmt);
        return rc == SQLITE_DONE;
    };
    if (!step(s.begin)) return fail(rc);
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
    if (ok && step(s.commit)) return true;
    const int failed = rc;
    if (sqlite3_get_autocommit(db) == 0) step(s.rollback);
    return fail(failed);
}

}  // namespace Platform

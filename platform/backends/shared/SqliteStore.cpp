// The store in an SQLite file: one table of typed values; each save is one transaction,
// written with full synchronisation so that a committed value survives the process being killed.
#include <sqlite3.h>

#include "platform/Store.h"

namespace Platform {

namespace {
sqlite3* Db(void* p) { return static_cast<sqlite3*>(p); }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    if (!Exec(db, "PRAGMA synchronous=FULL") ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                  "int_value INTEGER, float_value REAL, text_value TEXT)")) {
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, int_value, float_value, text_value FROM prefs", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return nullptr;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!key) continue;
        switch (sqlite3_column_int(stmt, 1)) {
            case 0:
                store->LoadValue(key, static_cast<std::int32_t>(sqlite3_column_int(stmt, 2)));
                break;
            case 1:
                store->LoadValue(key, static_cast<float>(sqlite3_column_double(stmt, 3)));
                break;
            case 2: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 4));
                store->LoadValue(key, std::string(text ? text : ""));
                break;
            }
            default:
                break;  // a row of a kind we never write: leave it alone
        }
    }
    sqlite3_finalize(stmt);
    return store;
}

SqliteStore::~SqliteStore() {
    Save();
    sqlite3_close(Db(db_));
}

bool SqliteStore::Persist(const Changes& changes) {
    sqlite3* db = Db(db_);
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    if (changes.clearAll) ok = Exec(db, "DELETE FROM prefs");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, int_value, float_value, text_value) VALUES (?, ?, ?, ?, ?)",
                            -1, &put, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) == SQLITE_OK;
    for (const auto& [key, value] : changes.keys) {
        if (!ok) break;
        sqlite3_stmt* s = value ? put : del;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (const auto* i = std::get_if<std::int32_t>(&*value)) {
                sqlite3_bind_int(s, 2, 0);
                sqlite3_bind_int(s, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(s, 2, 1);
                sqlite3_bind_double(s, 4, *f);
            } else {
                const auto& t = std::get<std::string>(*value);
                sqlite3_bind_int(s, 2, 2);
                sqlite3_bind_text(s, 5, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(s) == SQLITE_DONE;
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (ok && Exec(db, "COMMIT")) return true;
    Exec(db, "ROLLBACK");
    return false;
}

}  // namespace Platform

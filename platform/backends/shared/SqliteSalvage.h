// What the SQLite store does with a file that fails its checks: read every row that can still be read,
// past damaged pages, and put a fresh store in the file's place while the damaged file is kept beside
// it. Private to the shared backend code; the store's open path is its one user.
#pragma once

#include <sqlite3.h>

#include <map>
#include <string>

#include "platform/Store.h"

namespace Platform {

class SqliteSalvage {
public:
    // The one table of the store; its shape has never changed.
    static constexpr const char* kCreateTable =
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
        "int_value INTEGER, float_value REAL, text_value TEXT)";
    static constexpr const char* kSelectColumns = "key, type, int_value, float_value, text_value";

    // A row read from columns in the order of kSelectColumns, starting at `first`; false for a row of
    // a kind the store never writes.
    static bool DecodeRow(sqlite3_stmt* stmt, int first, std::string& key, StoredValue& value);

    // Every row of the prefs table that can still be read: the table in rowid order, seeking past the
    // pages that fail, then the key index for rows the table walk could not reach.
    static std::map<std::string, StoredValue> ReadRows(sqlite3* db);

    // Writes `rows` into a fresh store file, keeps the damaged file (and its -wal, -shm and -journal
    // files) under "<path>.damaged-<UTC time>" and puts the fresh file at `path`. At every moment the
    // path holds either the damaged file or the fresh one. Returns the name the damaged file is kept
    // under; empty, with the reason in `error`, when the fresh store could not be made (the damaged
    // file is then left where it was).
    static std::string MoveAsideAndReplace(const std::string& path, const std::map<std::string, StoredValue>& rows,
                                           std::string* error);
};

}  // namespace Platform

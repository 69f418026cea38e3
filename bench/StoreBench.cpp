// The cost of one flushed setting write against the floor SQLite sets for the same commit: a raw
// connection in WAL mode with full synchronisation writing one row in its own transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

// Owns one temporary directory for as long as the object lives, contents included. An empty path_
// means it could not be created, so ok() has to hold before File() gives a usable path.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-bench-XXXXXX").string();
        // mkdtemp fills in the X's inside the buffer itself, so pattern holds the real name only
        // once the call has succeeded.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        // With an error_code, a failed removal is reported in ec and dropped rather than thrown
        // out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }
    std::string File(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void BM_RawSqliteWalFullCommit(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* db = nullptr;
    if (!folder.ok() || sqlite3_open(folder.File("raw.db").c_str(), &db) != SQLITE_OK ||
        !Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=FULL") ||
        !Exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, int_value INTEGER, "
                  "float_value REAL, text_value TEXT)")) {
        state.SkipWithError("cannot set up the raw database");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    // The key is fixed, so each iteration replaces the same row and the table does not grow with
    // the iteration count.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, int_value) VALUES ('counter', 0, ?)", -1, &put,
                       nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    int value = 0;
    for (auto _ : state) {
        sqlite3_bind_int(put, 1, ++value);
        const bool ok = sqlite3_step(begin) == SQLITE_DONE && sqlite3_step(put) == SQLITE_DONE &&
                        sqlite3_step(commit) == SQLITE_DONE;
        // A statement that has been stepped must be reset before it is bound or run again, and
        // this happens before ok is looked at.
        sqlite3_reset(begin);
        sqlite3_reset(put);
        sqlite3_reset(commit);
        if (!ok) {
            state.SkipWithError("raw commit failed");
            break;
        }
    }
    // Statements go before the connection, because sqlite3_close refuses to close while any are
    // left; the folder is deleted last, on leaving the function.
    sqlite3_finalize(begin);
    sqlite3_finalize(put);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteWalFullCommit);

}  // namespace

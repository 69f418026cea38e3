// Opening a store file that is damaged, not a store at all, or another program's database: the file is
// never written over, what can be read is kept, play goes on, and one error line says what happened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Store.h"

namespace PlatformTest {
namespace {

namespace fs = std::filesystem;
using Platform::KeyValueStore;
using Platform::SqliteStore;

// The damage cases cut the raw file into pages of this size, so it has to match the page size of
// the store's database. Page n, counted from 0, starts at byte n * kPage.
constexpr int kPage = 4096;
// Sets both the number of rows written and the counts the damage cases expect back. At two rows to
// a page, 50 rows need about 25 leaf pages, which the check for 28 pages in all relies on.
constexpr int kFillerRows = 50;

// A file that cannot be opened reads as an empty string, so a missing file simply compares unequal
// to the damaged bytes.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file when the
// function returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Files beside the store whose name says they hold a damaged store.
std::vector<std::string> KeptFiles(const TempFolder& folder) {
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        // SQLite names its side files by adding -wal, -shm or -journal to the database's name.
        // Counted here, they would break the checks for exactly one kept file.
        if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos && name.find("-journal") == std::string::npos)
            kept.push_back(entry.path().string());
    }
    return kept;
}

class StoreSalvageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()); }

    std::unique_ptr<KeyValueStore> Open() {
        std::string error;
        auto store = SqliteStore::Open(path, &error);
        EXPECT_NE(store, nullptr) << error;
        // The sink is set only after the open has finished, yet the tests expect a line about the
        // opening itself, so they rely on the store handing over what it had to say before it had
        // a sink. The lambda captures the fixture, which outlives the stores local to a test.
        if (store) store->SetErrorSink([this](const std::string& line) { errors.push_back(line); });
        return store;
    }

    // A store of some thirty pages: the counters the game keeps first, then rows large enough that
    // two fill a page.
    void WriteStoreOfManyPages() {
        // This store closes when the function returns, so the caller can then change the file's
        // bytes directly.
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("AppStartCount", 50);
        store->SetInt("AnswersShown", 200);
        store->SetString("MuteMusic", "ON");
        // Saved apart from the filler rows, the counters are in the file first, and damage further
        // back misses them.
        ASSERT_TRUE(store->Save());
        // Names run from filler100 to filler149, all of one length. Each value repeats one letter,
        // starting again at 'a' with row 26.
        for (int i = 0; i < kFillerRows; ++i)
            store->SetString("filler" + std::to_string(100 + i), std::string(1500, static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(store->Save());
    }

    TempFolder folder;
    // Built from `folder`, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::string path = folder.File("store.db");
    std::vector<std::string> errors;
};

struct DamageCase {
    const char* name;
    // Gets the path of a closed store. A failed ASSERT inside it leaves only this function; the
    // test body goes on.
    std::function<void(const std::string& path)> damage;
    bool keepsCounters;  // the first page's rows survive this damage
    // A lower bound, as the exact loss depends on how rows fall on pages. One bad page of the
    // middle holds about two rows, and the case allows four: 3 + 50 - 4 = 49 of 53 entries.
    int atLeastKept;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class StoreDamageTest : public StoreSalvageTest, public ::testing::WithParamInterface<DamageCase> {};

// Each case damages a closed store, opens it, checks the error line against the kept file and the
// entries, saves a new value, and opens once more to see that the salvage was final.
TEST_P(StoreDamageTest, DamagedFileIsKeptBesideAndEveryReadableRowGoesOn) {
    WriteStoreOfManyPages();
    ASSERT_FALSE(fs::exists(path + "-wal")) << "a closed store has nothing left in its log";
    GetParam().damage(path);
    // Taken after the damage and before the open, as the reference for the kept copy.
    const std::string damaged = ReadBytes(path);

    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(errors.size(), 1u);
        const std::string& line = errors[0];
        const auto kept = KeptFiles(folder);
        ASSERT_EQ(kept.size(), 1u) << line;
        EXPECT_EQ(ReadBytes(kept[0]), damaged) << "the damaged file is kept byte for byte";
        // The space after the path matters: a kept file whose name merely begins with the path
        // would match without it.
        EXPECT_NE(line.find(path + " "), std::string::npos) << line;
        EXPECT_NE(line.find(kept[0]), std::string::npos) << line;
        // The space before the number keeps a count such as 49 from matching inside 149.
        EXPECT_NE(line.find(" " + std::to_string(store->entries().size()) + " of its entries"), std::string::npos)
            << line;
        EXPECT_GE(static_cast<int>(store->entries().size()), GetParam().atLeastKept) << line;
        if (GetParam().keepsCounters) {
            EXPECT_EQ(store->GetInt("AppStartCount"), 50);
            EXPECT_EQ(store->GetInt("AnswersShown"), 200);
            EXPECT_EQ(store->GetString("MuteMusic"), "ON");
        }
        // Play goes on, and what it saves stays.
        store->SetInt("AppStartCount", 51);
        EXPECT_TRUE(store->Save());
    }
    // The first open's line is still in the list. The second open must add none, since the path
    // now holds a sound store.
    errors.clear();
    auto reopened = Open();
    ASSERT_NE(reopened, nullptr);
    // The message is evaluated only when the check fails, so errors[0] is read only when there is
    // one.
    EXPECT_TRUE(errors.empty()) << errors[0];
    EXPECT_EQ(reopened->GetInt("AppStartCount"), 51);
    if (GetParam().keepsCounters) {
        EXPECT_EQ(reopened->GetInt("AnswersShown"), 200);
    }
    // Opening the salvaged store again must not set a second file aside.
    EXPECT_EQ(KeptFiles(folder).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StoreDamageTest,
    ::testing::Values(DamageCase{"one_page_in_the_middle",
                                 [](const std::string& p) {
                                     std::string bytes = ReadBytes(p);
                                     // 28 pages are 114688 bytes, which puts page 14, starting at
                                     // byte 57344, in the middle of the file and well away from
                                     // the counters.
                                     ASSERT_GE(bytes.size(), 28u * kPage);
                                     // The pattern starts with 0x5a, which is no SQLite page type,
                                     // so the page cannot pass for a part of the tree.
                                     for (int i = 0; i < kPage; ++i)
                                         bytes[14 * kPage + i] = static_cast<char>(0x5a ^ i);
                                     WriteBytes(p, bytes);
                                 },
                                 true, 3 + kFillerRows - 4},
                      // Every page above the leaves, of the table and of its key index, is gone: the rows are
                      // out of reach of any query, but every leaf holding them is whole.
                      DamageCase{"interior_pages_cut_away",
                                 [](const std::string& p) {
                                     std::string bytes = ReadBytes(p);
                                     int cut = 0;
                                     // Starts at 1 because page 0 begins with the database header,
                                     // not with a page type, and has to stay whole for the file to
                                     // be known as a store. The bound leaves out a partial page at
                                     // the end.
                                     for (std::size_t page = 1; (page + 1) * kPage <= bytes.size(); ++page) {
                                         const char type = bytes[page * kPage];
                                         // In SQLite's file format the first byte of a tree page
                                         // is its type: 0x05 is an interior page of a table, 0x02
                                         // one of an index. Leaves have other types and are left
                                         // alone.
                                         if (type != 0x05 && type != 0x02) continue;
                                         std::fill_n(bytes.begin() + static_cast<long>(page * kPage), kPage, '\0');
                                         ++cut;
                                     }
                                     ASSERT_GE(cut, 1) << "the store has a tree above its leaves";
                                     WriteBytes(p, bytes);
                                 },
                                 true, 3 + kFillerRows},
                      DamageCase{"cut_short",
                                 [](const std::string& p) { fs::resize_file(p, fs::file_size(p) * 6 / 10); }, true, 3},
                      DamageCase{"random_bytes",
                                 [](const std::string& p) {
                                     // The C++ standard fixes this generator's output for a given
                                     // seed, so every run writes the same bytes.
                                     std::mt19937 random(7);
                                     std::string bytes(8 * kPage, '\0');
                                     for (char& c : bytes) c = static_cast<char>(random());
                                     WriteBytes(p, bytes);
                                 },
                                 false, 0},
                      DamageCase{"prefs_table_of_another_shape",
                                 [](const std::string& p) {
                                     // The new file is a valid SQLite database with a table called
                                     // prefs, but without the columns of a store. It is expected
                                     // to be kept as a damaged store, whereas a database with no
                                     // prefs table at all counts as another program's.
                                     fs::remove(p);
                                     sqlite3* db = nullptr;
                                     sqlite3_open(p.c_str(), &db);
                                     Exec(db, "CREATE TABLE prefs (name TEXT, setting BLOB)");
                                     Exec(db, "INSERT INTO prefs VALUES ('AppStartCount', x'00')");
                                     sqlite3_close(db);
                                 },
                                 false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A file of no bytes is no damage: it gives no error line and no kept file, and values saved into
// it are read back.
TEST_F(StoreSalvageTest, EmptyFileIsAFreshStore) {
    WriteBytes(path, "");
    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(KeptFiles(folder).empty());
    store->SetInt("AppStartCount", 1);
    EXPECT_TRUE(store->Save());
    // Closes the store first, so the next line reads the value from the file and not through a
    // connection still open.
    store.reset();
    EXPECT_EQ(Open()->GetInt("AppStartCount"), 1);
}

TEST_F(StoreSalvageTest, AnotherProgramsDatabaseIsLeftUntouchedAndPlayGoesOnInMemory) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_TRUE(Exec(db, "CREATE TABLE scores (player TEXT, points INTEGER)"));
        ASSERT_TRUE(Exec(db, "INSERT INTO scores VALUES ('ann', 12)"));
        sqlite3_close(db);
    }
    const std::string before = ReadBytes(path);
    // The time is compared as well as the bytes, since a rewrite with the same content would leave
    // the bytes equal.
    const auto modified = fs::last_write_time(path);
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("left untouched"), std::string::npos) << errors[0];
        store->SetInt("AppStartCount", 1);
        // The value is refused by the file but kept in memory, as the GetInt below shows.
        EXPECT_FALSE(store->Save()) << "nothing reached the other program's file";
        EXPECT_EQ(store->problem(), Platform::StoreProblem::NotAStore);
        EXPECT_EQ(store->GetInt("AppStartCount"), 1);
        EXPECT_EQ(errors.size(), 1u) << "the later saves do not say it again";
    }
    // Compared after the block has closed the store, so a write made on closing would show too,
    // and before the test opens the database itself.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(fs::last_write_time(path), modified);
    EXPECT_TRUE(KeptFiles(folder).empty());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // sqlite_master lists the tables of a database. A count gives one row even when nothing
    // matches, so the step must return SQLITE_ROW.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'", -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 0) << "no prefs table was added";
    // The statement goes before the connection: sqlite3_close refuses to close while one is still
    // open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A store written before commits went through a write-ahead log: a rollback-journal file.
TEST_F(StoreSalvageTest, OlderStoreOpensWithItsValuesAndMovesToTheLog) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Sets the rollback journal explicitly, so the final check for "wal" proves a change made
        // by the store.
        ASSERT_TRUE(Exec(db, "PRAGMA journal_mode=DELETE"));
        ASSERT_TRUE(Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                             "int_value INTEGER, float_value REAL, text_value TEXT)"));
        // The second column tells the type: 0 for an integer, 1 for a float, 2 for text. Only the
        // value column of that type is filled, the others are NULL.
        ASSERT_TRUE(Exec(db, "INSERT INTO prefs VALUES ('AppStartCount', 0, 50, NULL, NULL), "
                             "('Volume', 1, NULL, 0.5, NULL), ('MuteMusic', 2, NULL, NULL, 'ON')"));
        sqlite3_close(db);
    }
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(store->GetInt("AppStartCount"), 50);
        EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
        EXPECT_EQ(store->GetString("MuteMusic"), "ON");
        store->SetInt("AppStartCount", 51);
        ASSERT_TRUE(store->Save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Store files the fuzzer found that once made the open path hang or crash. Each opens (in a child, with
// an alarm, so that a hang fails the test) into a usable store.
TEST_F(StoreSalvageTest, FilesTheFuzzerFoundOpen) {
    const fs::path found = fs::path(LUMORA_TEST_FIXTURES) / "store";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(found)) {
        ++files;
        // Clears the last round's store with its side and kept files, so each fixture opens as if
        // alone.
        for (const auto& side : fs::directory_iterator(folder.path())) fs::remove_all(side.path());
        WriteBytes(path, ReadBytes(entry.path().string()));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // SIGALRM ends a child that hangs for 30 seconds, and the parent sees that as death by
            // a signal.
            alarm(30);
            // Calls the store directly, since a GoogleTest failure recorded in the child would not
            // reach the parent. The exit code carries the result: 2 for no store, 3 for a failed
            // save.
            auto store = SqliteStore::Open(path);
            if (!store) _exit(2);
            store->SetInt("AppStartCount", 1);
            // _exit runs no destructors or exit handlers, so the child does not tear down its copy
            // of the parent's fixture.
            _exit(store->Save() ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << entry.path().filename()
            << (WIFSIGNALED(status) ? ": killed by signal " + std::to_string(WTERMSIG(status))
                                    : ": exit " + std::to_string(WEXITSTATUS(status)));
    }
    // An empty fixture folder would otherwise pass without testing anything.
    EXPECT_GT(files, 0);
}

// A kill lands anywhere in the salvage of a damaged store; afterwards the path holds either the damaged
// file itself or the fresh store (with the damaged file kept beside it), and the next open finishes.
TEST_F(StoreSalvageTest, KillDuringASalvageLeavesTheDamagedFileOrTheSalvagedStore) {
    WriteStoreOfManyPages();
    {
        std::string bytes = ReadBytes(path);
        for (int i = 0; i < kPage; ++i) bytes[14 * kPage + i] = static_cast<char>(0xa5);
        WriteBytes(path, bytes);
    }
    const std::string damaged = ReadBytes(path);
    // This name has no ".damaged-" in it, so KeptFiles passes over the copy.
    const std::string pristine = folder.File("pristine.bin");
    WriteBytes(pristine, damaged);
    // The seed repeats the delays from run to run; where each kill lands still depends on timing.
    std::mt19937 random(11);
    int killedMidway = 0;
    for (int round = 0; round < 24; ++round) {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path() != pristine) fs::remove(entry.path());
        WriteBytes(path, damaged);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto store = SqliteStore::Open(path);
            _exit(store ? 0 : 2);
        }
        // Waits 0 to 5999 microseconds, so the kills spread from before the open to after its end.
        usleep(static_cast<useconds_t>(random() % 6000));
        // A child that has already exited stays a zombie until waitpid, so the signal then does
        // nothing and cannot hit another process.
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++killedMidway;

        // Must be read before the next open, which replaces a damaged file. If the path is missing
        // at this moment it reads as empty, and the kept copy has to be there.
        const bool pathIsDamaged = ReadBytes(path) == damaged;
        bool keptBeside = false;
        for (const auto& kept : KeptFiles(folder)) keptBeside = keptBeside || ReadBytes(kept) == damaged;
        ASSERT_TRUE(pathIsDamaged || keptBeside) << "round " << round << ": the damaged file is gone";
        errors.clear();
        auto store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("AppStartCount"), 50) << "round " << round;
        EXPECT_EQ(store->GetInt("AnswersShown"), 200) << "round " << round;
        // With the damaged file no longer at the path, the salvage had got past the swap, so this
        // open has nothing to report. Otherwise it does the salvage itself and may say so.
        if (!pathIsDamaged) {
            EXPECT_TRUE(errors.empty()) << "round " << round << ": " << errors[0];
        }
    }
    EXPECT_GT(killedMidway, 0) << "no kill landed before the salvage had finished";
}

}  // namespace
}  // namespace PlatformTest

// Saves that cannot reach the file: a read-only (immutable) store, a folder that cannot be written, a
// full disk, a store locked by another connection. Each says so once, keeps the values in memory and
// saves them at the next chance.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/Store.h"

namespace PlatformTest {
namespace {

using Platform::KeyValueStore;
using Platform::SqliteStore;

// `chattr +i` makes a file or folder that even root cannot change; where it is missing (another file
// system, no privilege) the tests that need it are skipped.
bool SetImmutable(const std::string& path, bool on) {
    const std::string command = std::string("chattr ") + (on ? "+i" : "-i") + " '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

class StoreSaveFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        auto store = SqliteStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("AppStartCount", 50);
        ASSERT_TRUE(store->Save());
    }
    void TearDown() override {
        for (const auto& p : immutable) SetImmutable(p, false);
    }

    std::unique_ptr<KeyValueStore> Open() {
        std::string error;
        auto store = SqliteStore::Open(path, &error);
        EXPECT_NE(store, nullptr) << error;
        if (store) store->SetErrorSink([this](const std::string& line) { errors.push_back(line); });
        return store;
    }

    // Two changes that cannot be saved: one error line, naming the path and `reason`, and the values
    // still there for the game.
    void ExpectTwoFailedSavesSaidOnce(KeyValueStore& store, const std::string& reason) {
        EXPECT_EQ(store.GetInt("AppStartCount"), 50) << "the stored values were read";
        store.SetInt("AppStartCount", 51);
        EXPECT_FALSE(store.Save());
        store.SetInt("MuteMusic", 1);
        EXPECT_FALSE(store.Save());
        ASSERT_EQ(errors.size(), 1u) << "said once, not at every change";
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("(" + reason), std::string::npos) << errors[0];
        EXPECT_EQ(store.GetInt("AppStartCount"), 51);
    }

    bool MakeImmutable(const std::string& p) {
        if (!SetImmutable(p, true)) return false;
        immutable.push_back(p);
        return true;
    }

    TempFolder folder;
    std::string path = folder.File("store.db");
    std::vector<std::string> errors;
    std::vector<std::string> immutable;
};

TEST_F(StoreSaveFailureTest, ImmutableStoreSaysItIsReadOnly) {
    if (!MakeImmutable(path)) GTEST_SKIP() << "chattr +i is not available here";
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ExpectTwoFailedSavesSaidOnce(*store, "read-only");
}

TEST_F(StoreSaveFailureTest, StoreInAFolderThatCannotBeWrittenStillReadsAndSaysSavesFail) {
    if (!MakeImmutable(folder.path())) GTEST_SKIP() << "chattr +i is not available here";
    auto store = Open();
    ASSERT_NE(store, nullptr);
    ExpectTwoFailedSavesSaidOnce(*store, "read-only");
}

// A file system that fills up on demand: every write through SQLite's default file layer fails with
// SQLITE_FULL while `full` is set.
std::atomic<bool> full{false};
sqlite3_vfs* base = nullptr;
// SQLite's file layer gives the database and its log files different method tables; each is wrapped.
struct Wrapped {
    const sqlite3_io_methods* original = nullptr;
    sqlite3_io_methods full{};
};
Wrapped wrapped[4];

template <int N>
int FullWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (full) return SQLITE_FULL;
    return wrapped[N].original->xWrite(file, data, amount, offset);
}
constexpr decltype(&FullWrite<0>) kWrites[4] = {FullWrite<0>, FullWrite<1>, FullWrite<2>, FullWrite<3>};

int FullOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = base->xOpen(base, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods) return rc;
    for (int i = 0; i < 4; ++i) {
        Wrapped& w = wrapped[i];
        if (!w.original) {
            w.original = file->pMethods;
            w.full = *file->pMethods;
            w.full.xWrite = kWrites[i];
        }
        if (w.original == file->pMethods) {
            file->pMethods = &w.full;
            break;
        }
    }
    return rc;
}

class FullDiskTest : public StoreSaveFailureTest {
protected:
    void SetUp() override {
        base = sqlite3_vfs_find(nullptr);
        vfs = *base;
        vfs.zName = "lumora-full-disk";
        vfs.xOpen = FullOpen;
        ASSERT_EQ(sqlite3_vfs_register(&vfs, 1), SQLITE_OK);
        StoreSaveFailureTest::SetUp();
    }
    void TearDown() override {
        full = false;
        sqlite3_vfs_unregister(&vfs);
        StoreSaveFailureTest::TearDown();
    }
    sqlite3_vfs vfs{};
};

TEST_F(FullDiskTest, FullDiskIsSaidOnceAndTheValuesAreSavedWhenThereIsRoomAgain) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        full = true;
        ExpectTwoFailedSavesSaidOnce(*store, "disk full");
        full = false;
        // Room again: the values wait for the store's last save, as when the app quits.
    }
    errors.clear();
    auto reopened = Open();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(reopened->GetInt("AppStartCount"), 51);
    EXPECT_EQ(reopened->GetInt("MuteMusic"), 1);
}

// Another connection holds the write lock: saves wait a bounded time, then fail and say so; once the
// lock is gone the next change saves everything that waited.
TEST_F(StoreSaveFailureTest, StoreLockedByAnotherConnectionIsSaidAndRetried) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ExpectTwoFailedSavesSaidOnce(*store, "locked by another process");
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store->SetInt("GameStartCount", 3);
    EXPECT_TRUE(store->Save());
    store.reset();
    errors.clear();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("AppStartCount"), 51);
    EXPECT_EQ(reopened->GetInt("MuteMusic"), 1);
    EXPECT_EQ(reopened->GetInt("GameStartCount"), 3);
}

TEST_F(StoreSaveFailureTest, ABriefLockIsWaitedOutWithoutAnError) {
    auto store = Open();
    ASSERT_NE(store, nullptr);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    store->SetInt("AppStartCount", 51);
    EXPECT_TRUE(store->Save());
    release.join();
    sqlite3_close(other);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace PlatformTest

// The key-value store: typed reads and their defaults, erasing, and the SQLite file that must hold every
// saved value even when the process is killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "platform/Store.h"

namespace PlatformTest {
namespace {

using Platform::KeyValueStore;
using Platform::SqliteStore;

// --- typed reads, whatever the backend ---

class StoreTest : public EngineFixture {};

// Without a second argument a missing key reads as 0, 0.0f or empty text; with one, it reads as
// that argument.
TEST_F(StoreTest, MissingKeysReadAsTheDefaultOfTheAskedType) {
    KeyValueStore& store = engine->store();
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
}

// One way of writing "key", and what each of the three getters must then return. Only the getter
// of the stored type sees a value; the other two fields hold that type's default.
struct WrongTypeCase {
    const char* name;
    std::function<void(KeyValueStore&)> write;
    int asInt;
    float asFloat;
    std::string asString;
};

void PrintTo(const WrongTypeCase& c, std::ostream* os) { *os << c.name; }

class StoreWrongTypeTest : public StoreTest, public ::testing::WithParamInterface<WrongTypeCase> {};

// Reads never convert: the text "5" gives 0 as an integer, and the integer 5 gives empty text.
TEST_P(StoreWrongTypeTest, ReadingAnotherTypeThanStoredGivesTheDefault) {
    KeyValueStore& store = engine->store();
    GetParam().write(store);
    EXPECT_EQ(store.GetInt("key"), GetParam().asInt);
    EXPECT_EQ(store.GetFloat("key"), GetParam().asFloat);
    EXPECT_EQ(store.GetString("key"), GetParam().asString);
    // An asInt of 0 stands here for "not stored as an integer", so the caller's default of -1 is
    // expected. This holds as long as no case stores the integer 0 itself.
    EXPECT_EQ(store.GetInt("key", -1), GetParam().asInt == 0 ? -1 : GetParam().asInt);
}

INSTANTIATE_TEST_SUITE_P(
    Types, StoreWrongTypeTest,
    ::testing::Values(WrongTypeCase{"int", [](KeyValueStore& s) { s.SetInt("key", 5); }, 5, 0.0f, ""},
                      WrongTypeCase{"float", [](KeyValueStore& s) { s.SetFloat("key", 2.5f); }, 0, 2.5f, ""},
                      WrongTypeCase{"text", [](KeyValueStore& s) { s.SetString("key", "5"); }, 0, 0.0f, "5"},
                      WrongTypeCase{"int replaced by text",
                                    [](KeyValueStore& s) {
                                        s.SetInt("key", 5);
                                        // The last write decides the type as well as the value, so
                                        // the integer 5 must not be readable afterwards.
                                        s.SetString("key", "five");
                                    },
                                    0, 0.0f, "five"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names: "int replaced by
        // text" becomes "int_replaced_by_text".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST_F(StoreTest, DeleteKeyAndDeleteAllForgetValues) {
    KeyValueStore& store = engine->store();
    store.SetInt("a", 1);
    store.SetString("b", "two");
    store.SetFloat("c", 3.0f);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.entries().size(), 2u);
    store.DeleteAll();
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(store.GetString("b"), "");
    // An erased key can be set again and reads as its new value.
    store.SetInt("a", 4);
    EXPECT_EQ(store.GetInt("a"), 4);
    EXPECT_TRUE(store.Save());
}

// --- the SQLite file ---

class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.ok()); }
    std::unique_ptr<KeyValueStore> Open() {
        std::string error;
        auto store = SqliteStore::Open(path, &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
    TempFolder folder;
    // Uses `folder` in its initialiser and so has to be declared after it.
    std::string path = folder.File("prefs.db");
};

TEST_F(SqliteStoreTest, SavedValuesAreSeenByAnotherConnectionAtOnce) {
    auto writer = Open();
    ASSERT_NE(writer, nullptr);
    // The two ends of the int range show that no value is narrowed or changes sign on its way
    // through the file.
    writer->SetInt("int", INT_MIN);
    writer->SetInt("max", INT_MAX);
    // 0.1 has no exact binary form, but every float fits a double exactly, so the value comes back
    // bit for bit from SQLite's 8-byte REAL and can be compared with ==.
    writer->SetFloat("float", 0.1f);
    writer->SetString("text", "Привет, dünya");
    // The empty string is a key like any other.
    writer->SetString("", "empty key");
    // Quotes and SQL inside a key would break a statement pasted together from strings; the key
    // must come back as plain text.
    writer->SetString("quote's \"key\"; DROP TABLE prefs; --", "still a key");
    ASSERT_TRUE(writer->Save());

    // The writer stays open: what the reader sees was committed by Save, not by closing.
    auto reader = Open();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetInt("int"), INT_MIN);
    EXPECT_EQ(reader->GetInt("max"), INT_MAX);
    EXPECT_EQ(reader->GetFloat("float"), 0.1f);
    EXPECT_EQ(reader->GetString("text"), "Привет, dünya");
    EXPECT_EQ(reader->GetString(""), "empty key");
    EXPECT_EQ(reader->GetString("quote's \"key\"; DROP TABLE prefs; --"), "still a key");
    EXPECT_EQ(reader->GetFloat("int"), 0.0f) << "types survive the file";
    // One entry for each of the six keys above, so none was merged, dropped or added.
    EXPECT_EQ(reader->entries().size(), 6u);
}

TEST_F(SqliteStoreTest, DeletionsReachTheFileOnSave) {
    {
        auto store = Open();
        ASSERT_NE(store, nullptr);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->SetInt("c", 3);
        ASSERT_TRUE(store->Save());
        store->DeleteKey("a");
        ASSERT_TRUE(store->Save());
        // Opened while `store` is still open, so it sees the deletion only if Save committed it.
        // It also loads b and c, and must not write them back when it closes at the end of the
        // block.
        auto other = Open();
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->HasKey("a"));
        EXPECT_EQ(other->GetInt("b"), 2);
        store->DeleteAll();
        // The save has to apply the erase before this write; the other way round, d would be lost
        // with the rest.
        store->SetInt("d", 4);  // written after the erase, in the same save
        ASSERT_TRUE(store->Save());
    }
    auto reopened = Open();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->entries().size(), 1u);
    EXPECT_EQ(reopened->GetInt("d"), 4);
}

// The first engine is gone at the end of the block, so the second can get the value only from the
// file.
TEST_F(SqliteStoreTest, EngineWithAStoreFileFindsLastRunsValues) {
    Platform::Headless::Options options;
    options.dataFolder = LUMORA_TEST_DATA;
    options.storePath = path;
    {
        auto engine = Platform::Headless::CreateEngine(options);
        ASSERT_NE(engine, nullptr);
        engine->store().SetInt("starts", 3);
        engine->store().Save();
    }
    auto engine = Platform::Headless::CreateEngine(options);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->store().GetInt("starts"), 3);
}

TEST_F(SqliteStoreTest, PathWhereNoFileCanBeMadeKeepsTheValuesInMemoryWithAReason) {
    std::string error;
    // SQLite creates a missing file but not the folders above it. The open still returns a store,
    // one that lives in memory, and gives its reason through `error`.
    auto store = SqliteStore::Open(folder.File("no/such/folder/prefs.db"), &error);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_EQ(store->problem(), Platform::StoreProblem::NotAStore);
    store->SetInt("AppStartCount", 1);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->GetInt("AppStartCount"), 1);

    Platform::Headless::Options options;
    options.storePath = folder.File("no/such/folder/prefs.db");
    // Clears the reason left by the store, so the last check sees only what CreateEngine reports.
    error.clear();
    auto engine = Platform::Headless::CreateEngine(options, &error);
    ASSERT_NE(engine, nullptr) << "the game plays on";
    EXPECT_FALSE(error.empty());
}

// The child saves and is killed at once: nothing after Save gets a chance to flush anything.
TEST_F(SqliteStoreTest, ValueSavedRightBeforeASigkillIsThereOnReopen) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqliteStore::Open(path);
        if (!store) _exit(2);
        // Saving 41 first makes a lost second save visible: the reopened store would show 41
        // instead of 42.
        store->SetInt("counter", 41);
        if (!store->Save()) _exit(3);
        store->SetInt("counter", 42);
        store->SetString("name", "kept");
        store->SetFloat("ratio", 0.75f);
        if (!store->Save()) _exit(3);
        store->SetInt("unsaved", 1);  // pending only; it need not survive
        // SIGKILL cannot be caught, so the store's destructor never runs and cannot save or close
        // anything.
        kill(getpid(), SIGKILL);
        // Reached only if the kill failed; the parent would then report exit code 4.
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    auto store = Open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("counter"), 42);
    EXPECT_EQ(store->GetString("name"), "kept");
    EXPECT_EQ(store->GetFloat("ratio"), 0.75f);
}

// The child saves in a loop and reports each save; the kill lands wherever the child happens to be,
// often inside a transaction. The file must still open, hold at least the last reported save, and
// never show half of one.
TEST_F(SqliteStoreTest, KillDuringASaveLoopNeverLosesOrTearsASavedValue) {
    int pipeEnds[2];
    // Made before the fork, so that parent and child share it.
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With its own read end closed, the child's write fails once the parent's end is gone,
        // instead of blocking on a full pipe for good.
        close(pipeEnds[0]);
        auto store = SqliteStore::Open(path);
        if (!store) _exit(2);
        for (int n = 1;; ++n) {
            // Both keys get the same number in one save, so a save that was only half applied
            // shows as two different values.
            store->SetInt("first", n);
            store->SetInt("second", n);
            if (!store->Save()) _exit(3);
            // Reported only after Save has returned true, so each number the parent reads stands
            // for a save that must survive. Writes this small reach a pipe whole.
            if (write(pipeEnds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
        }
    }
    // Without this the parent would itself hold a write end, and its read would block forever if
    // the child died early instead of returning 0.
    close(pipeEnds[1]);
    int acknowledged = 0;
    // The child counts from 1, so after 25 reads `acknowledged` is 25.
    for (int i = 0; i < 25; ++i)
        ASSERT_EQ(read(pipeEnds[0], &acknowledged, sizeof acknowledged), static_cast<ssize_t>(sizeof acknowledged));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = Open();
    ASSERT_NE(store, nullptr);
    // The child runs on while the parent reads, so the file may hold a later number than the last
    // one read, but no earlier one.
    EXPECT_GE(store->GetInt("first"), acknowledged);
    EXPECT_EQ(store->GetInt("first"), store->GetInt("second"));
}

}  // namespace
}  // namespace PlatformTest

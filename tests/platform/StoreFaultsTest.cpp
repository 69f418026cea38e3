// A store that cannot be written for a while: each fault is put in place after ten answers, the game
// goes on answering while it lasts, the fault goes away, and the game answers on. Every answer counted
// must then be in the file, and the fault must have been said once, named for what it is.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/Store.h"

namespace PlatformTest {
namespace {

namespace fs = std::filesystem;
using Platform::KeyValueStore;
using Platform::SqliteStore;
using Platform::StoreProblem;

bool Chattr(const std::string& path, bool on) {
    const std::string command = std::string("chattr ") + (on ? "+i" : "-i") + " '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Fills the file system of `folder` until a write fails: a disk with no room left.
void Fill(const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
    }
}

struct Fault {
    const char* name;
    StoreProblem said;  // what the store names it
    // Puts the fault in place; an empty text when it is, else why it cannot be made here.
    std::function<std::string(const std::string& folder, const std::string& path)> cause;
    std::function<void(const std::string& folder, const std::string& path)> cure;
    bool openWithFault = false;   // the fault is there before the store opens (else it comes during the run)
    bool readsStored = true;      // the ten answers stored before are still at the path for the store to read
    bool asOrdinaryUser = false;  // file modes: root is not stopped by them
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class StoreFaultsTest : public ::testing::TestWithParam<Fault> {
protected:
    void TearDown() override {
        if (mounted) umount2(folder.c_str(), MNT_DETACH);
        Chattr(path, false);
        Chattr(folder, false);
        chmod(folder.c_str(), 0755);
    }

    // What a game does with every answer: the counter goes up and is saved at once.
    int Answer(KeyValueStore& store, int times) {
        int saved = 0;
        for (int i = 0; i < times; ++i) {
            store.SetInt("AnswersShown", store.GetInt("AnswersShown") + 1);
            store.SetInt("GameStartCount", store.GetInt("GameStartCount") + 1);
            if (store.Save()) ++saved;
        }
        return saved;
    }

    void Run(const Fault& fault);

    std::unique_ptr<KeyValueStore> Open() {
        auto store = SqliteStore::Open(path);
        store->SetErrorSink([this](const std::string& line) { errors.push_back(line); });
        return store;
    }

    TempFolder temp;
    std::string folder = temp.File("disk");
    std::string path = folder + "/store.db";
    std::vector<std::string> errors;
    bool mounted = false;
};

// A small file system of its own, where the test may mount one.
std::string MountSmallDisk(const std::string& folder, bool* mounted) {
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=512k") != 0)
        return "cannot mount a small tmpfs here (" + std::string(std::strerror(errno)) + ")";
    *mounted = true;
    return {};
}

void StoreFaultsTest::Run(const Fault& fault) {
    if (fault.said == StoreProblem::DiskFull) {
        const std::string why = MountSmallDisk(folder, &mounted);
        if (!why.empty()) GTEST_SKIP() << why;
    }
    {
        auto store = Open();
        ASSERT_EQ(Answer(*store, 10), 10);
    }
    std::unique_ptr<KeyValueStore> store;
    if (fault.openWithFault) {
        const std::string why = fault.cause(folder, path);
        if (!why.empty()) GTEST_SKIP() << why;
        store = Open();
        EXPECT_EQ(store->GetInt("AnswersShown"), fault.readsStored ? 10 : 0) << "what was stored is read";
    } else {
        store = Open();
        const std::string why = fault.cause(folder, path);
        if (!why.empty()) GTEST_SKIP() << why;
    }
    const int savedDuring = Answer(*store, 40);
    EXPECT_LT(savedDuring, 40) << "the fault stopped saves";
    EXPECT_EQ(store->problem(), fault.said);
    fault.cure(folder, path);
    Answer(*store, 50);
    EXPECT_EQ(store->problem(), StoreProblem::None) << "saves reach the file again";
    const int played = (fault.readsStored ? 10 : 0) + 90;
    EXPECT_EQ(store->GetInt("AnswersShown"), played);

    ASSERT_EQ(errors.size(), 1u) << "one line for the fault, however many saves failed";
    EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    store.reset();
    auto reopened = SqliteStore::Open(path);
    EXPECT_EQ(reopened->problem(), StoreProblem::None);
    EXPECT_EQ(reopened->GetInt("AnswersShown"), played);
    EXPECT_EQ(reopened->GetInt("GameStartCount"), played);
}

TEST_P(StoreFaultsTest, NothingIsLostOnceTheFaultGoesAway) {
    const Fault& fault = GetParam();
    ASSERT_TRUE(temp.ok());
    fs::create_directories(folder);
    if (!fault.asOrdinaryUser || geteuid() != 0) {
        Run(fault);
        return;
    }
    // File modes do not stop root: the row plays in a child that has given up root for good.
    constexpr uid_t kNobody = 65534;
    chmod(temp.path().c_str(), 0755);
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(77);
        Run(fault);
        _exit(IsSkipped() ? 77 : HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot play the row as an ordinary user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the row failed as an ordinary user (its lines are above)";
}

const Fault kFaults[] = {
    {"FileModeReadOnly", StoreProblem::ReadOnly,
     [](const std::string&, const std::string& path) {
         chmod(path.c_str(), 0444);
         return std::string();
     },
     [](const std::string&, const std::string& path) { chmod(path.c_str(), 0644); }, true, true, true},
    {"FileImmutable", StoreProblem::ReadOnly,
     [](const std::string&, const std::string& path) {
         return Chattr(path, true) ? std::string() : std::string("chattr +i is not available here");
     },
     [](const std::string&, const std::string& path) { Chattr(path, false); }, true},
    {"FolderImmutable", StoreProblem::ReadOnly,
     [](const std::string& folder, const std::string&) {
         return Chattr(folder, true) ? std::string() : std::string("chattr +i is not available here");
     },
     [](const std::string& folder, const std::string&) { Chattr(folder, false); }, true},
    {"FolderModeReadOnly", StoreProblem::ReadOnly,
     [](const std::string& folder, const std::string&) {
         chmod(folder.c_str(), 0555);
         return std::string();
     },
     [](const std::string& folder, const std::string&) { chmod(folder.c_str(), 0755); }, true, true, true},
    {"DiskFullAtStart", StoreProblem::DiskFull,
     [](const std::string& folder, const std::string&) {
         Fill(folder + "/filler");
         return std::string();
     },
     [](const std::string& folder, const std::string&) { fs::remove(folder + "/filler"); }, true},
    {"DiskFullDuringTheRun", StoreProblem::DiskFull,
     [](const std::string& folder, const std::string& path) {
         // The log is folded into the file and cut to nothing first, so that the next commit needs room
         // that the disk no longer has.
         sqlite3* other = nullptr;
         sqlite3_open(path.c_str(), &other);
         const int rc = sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
         sqlite3_close(other);
         if (rc != SQLITE_OK) return std::string("the log could not be cut");
         Fill(folder + "/filler");
         return std::string();
     },
     [](const std::string& folder, const std::string&) { fs::remove(folder + "/filler"); }, false},
    {"FolderAtThePath", StoreProblem::NotAStore,
     [](const std::string&, const std::string& path) {
         fs::remove(path);
         fs::remove(path + "-wal");
         fs::remove(path + "-shm");
         fs::create_directory(path);
         return std::string();
     },
     [](const std::string&, const std::string& path) { fs::remove(path); }, true, false},
};

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultsTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A second window on the same store may read it but never writes: the first window's progress stays
// whole, and once the first has closed the store opens for writing as before.
TEST(StoreSecondWindow, IsRefusedAndTheFirstWindowsProgressIsKept) {
    TempFolder temp;
    const std::string path = temp.File("store.db");
    auto first = SqliteStore::Open(path);
    first->SetInt("AnswersShown", 3);
    ASSERT_TRUE(first->Save());

    std::string error;
    auto second = SqliteStore::Open(path, &error);
    EXPECT_EQ(second->problem(), StoreProblem::InUse);
    EXPECT_NE(error.find("in use by another Lumora window"), std::string::npos) << error;
    EXPECT_EQ(second->GetInt("AnswersShown"), 3) << "it shows what is stored";
    second->SetInt("AnswersShown", 4);
    EXPECT_FALSE(second->Save());

    first->SetInt("AnswersShown", 5);
    EXPECT_TRUE(first->Save());
    second.reset();
    EXPECT_TRUE(first->Save());
    first.reset();
    auto after = SqliteStore::Open(path);
    EXPECT_EQ(after->problem(), StoreProblem::None);
    EXPECT_EQ(after->GetInt("AnswersShown"), 5);
    after->SetInt("AnswersShown", 6);
    EXPECT_TRUE(after->Save());
}

}  // namespace
}  // namespace PlatformTest

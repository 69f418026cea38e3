// The browser store against a localStorage stand-in under node: typed encoding, values kept across a
// reload, erasing only our own keys, and a refused save that leaves storage as it was.
#include "platform/backends/web/LocalStorageStore.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"

namespace {

using Platform::StoredValue;
using Platform::Web::LocalStorageStore;

// clang-format off
EM_JS(void, test_storage_reset, (), {
    localStorage.clear();
    localStorage.quota = Infinity;
});
// clang-format on
// clang-format off
EM_JS(void, test_storage_set_quota, (int characters), { localStorage.quota = characters; });
// clang-format on
// clang-format off
EM_JS(void, test_storage_put, (const char* key, const char* value), {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
});
// clang-format on
// clang-format off
EM_JS(int, test_storage_has, (const char* key), { return localStorage.getItem(UTF8ToString(key)) !== null ? 1 : 0; });
// clang-format on
// clang-format off
EM_JS(int, test_storage_count, (), { return localStorage.length; });
// clang-format on

class LocalStorageStoreTest : public ::testing::Test {
protected:
    void SetUp() override { test_storage_reset(); }
};

// The values sit at the edges of each type. 16777217 is 2^24 + 1, which a float cannot hold, so
// the literal is already 16777216 before it is encoded. "a:b:c" shows that colons after the type
// tag belong to the text.
TEST(LocalStorageEncoding, RoundTripsEveryType) {
    const StoredValue values[] = {
        std::int32_t{0},
        std::int32_t{-7},
        std::numeric_limits<std::int32_t>::max(),
        std::numeric_limits<std::int32_t>::min(),
        0.5f,
        -0.0f,
        0.1f,
        3.4028235e38f,
        1.1754944e-38f,
        16777217.0f,
        std::string{},
        std::string{"MuteMusic"},
        std::string{"a:b:c"},
        std::string{"Türkçe ёжик"},
    };
    for (const auto& value : values) {
        const std::string text = LocalStorageStore::Encode(value);
        StoredValue back;
        ASSERT_TRUE(LocalStorageStore::Decode(text, back)) << text;
        // The type has to survive as well as the value. Stopping here also keeps std::get below
        // from throwing on a value that came back as another type.
        ASSERT_EQ(back.index(), value.index()) << text;
        if (const auto* f = std::get_if<float>(&value)) {
            const float g = std::get<float>(back);
            // Floats are compared by their bytes because == calls -0.0 and 0.0 equal, so a lost
            // sign would pass unnoticed.
            EXPECT_EQ(std::memcmp(f, &g, sizeof g), 0) << text << " is not the same float";
        } else {
            EXPECT_EQ(back, value) << text;
        }
    }
}

TEST(LocalStorageEncoding, RefusesWhatItDidNotWrite) {
    // The refused texts include a missing tag, colon or number, characters left over after the
    // number, an unknown tag and a leading space. 2147483648 and -2147483649 each lie one step
    // outside the 32-bit range, so they must be refused rather than wrapped or clamped.
    for (const char* text :
         {"", "i", "i:", "i:12a", "i:2147483648", "i:-2147483649", "f:", "f:1.5x", "f:abc", "x:1", "s", "12", " i:1"}) {
        // Starting from 42 shows whether a failed decode wrote anything: a changed number or a
        // changed type would both make the comparison below fail.
        StoredValue out = std::int32_t{42};
        EXPECT_FALSE(LocalStorageStore::Decode(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, StoredValue{std::int32_t{42}}) << "a refused text leaves the value alone";
    }
}

TEST_F(LocalStorageStoreTest, SavedValuesComeBackOnTheNextLoad) {
    auto store = LocalStorageStore::Load();
    store->SetInt("GameStartCount", 3);
    store->SetFloat("Volume", 0.25f);
    store->SetString("MuteMusic", "True");
    ASSERT_TRUE(store->Save());
    // Volume is already in storage from the first save, so the second save has to carry a removal,
    // not just leave the key out of what it writes.
    store->DeleteKey("Volume");
    ASSERT_TRUE(store->Save());

    // A second store built from storage stands in for a page reload: what it returns can only have
    // come through localStorage, not from the first store's memory.
    auto reloaded = LocalStorageStore::Load();
    EXPECT_EQ(reloaded->GetInt("GameStartCount"), 3);
    EXPECT_FALSE(reloaded->HasKey("Volume"));
    EXPECT_EQ(reloaded->GetString("MuteMusic"), "True");
}

// Through the page's JSON both ways: the batch written here, the dump the page writes back.
TEST_F(LocalStorageStoreTest, TextsThatNeedEscapingComeBackAsTheyWere) {
    // The control characters need their length of 9 spelled out, since the text begins with a NUL
    // that would otherwise end it at once. The "Letters" literal is split before its "e", which
    // would be read as one more hex digit of \xA7. It also holds a character outside the 16-bit
    // range and the line separator U+2028.
    const std::pair<std::string, std::string> entries[] = {
        {"Quote\"Key\\", "say \"hi\" \\ back /"},
        {"Controls", std::string("\0\x01\b\f\n\r\t\x1f\x7f", 9)},
        {"Letters", "T\xC3\xBCrk\xC3\xA7"
                    "e \xD1\x91\xD0\xB6\xD0\xB8\xD0\xBA \xF0\x9F\x98\x80 \xE2\x80\xA8"},
        {"History.00", R"({"n":1,"own":false,"skin":"DEFAULT","text":"a \"b\"","time":1767268800})"},
        {"", "an empty key"},
    };
    auto store = LocalStorageStore::Load();
    for (const auto& [key, value] : entries) store->SetString(key, value);
    // These bytes are not valid UTF-8: 0xFF can't occur in it, and E2 82 is a three-byte character
    // cut short. The save still succeeds, and each fault comes back as one replacement character,
    // EF BF BD.
    store->SetString("NotUtf8", "bad \xFF byte \xE2\x82");
    ASSERT_TRUE(store->Save());

    std::string problems;
    auto reloaded = LocalStorageStore::Load(&problems);
    EXPECT_EQ(problems, "");
    for (const auto& [key, value] : entries) EXPECT_EQ(reloaded->GetString(key), value) << key;
    EXPECT_EQ(reloaded->GetString("NotUtf8"), "bad \xEF\xBF\xBD byte \xEF\xBF\xBD");
}

TEST_F(LocalStorageStoreTest, UnsavedChangesDoNotReachStorage) {
    auto store = LocalStorageStore::Load();
    store->SetInt("AnswersShown", 5);
    // SetUp emptied the storage, so a count of zero means that neither loading nor setting wrote
    // any key at all.
    EXPECT_EQ(test_storage_count(), 0);
    EXPECT_FALSE(LocalStorageStore::Load()->HasKey("AnswersShown"));
}

TEST_F(LocalStorageStoreTest, EraseAllLeavesOtherPagesKeys) {
    test_storage_put("other-app", "kept");
    auto store = LocalStorageStore::Load();
    store->SetInt("A", 1);
    store->SetInt("B", 2);
    ASSERT_TRUE(store->Save());
    store->DeleteAll();
    // C is set after DeleteAll but before the save, so one save must both remove A and B and keep
    // the newer value.
    store->SetInt("C", 3);
    ASSERT_TRUE(store->Save());

    EXPECT_TRUE(test_storage_has("other-app"));
    auto reloaded = LocalStorageStore::Load();
    // A single entry shows two things: A and B are gone, and the other page's key, which lacks the
    // "lumora:" prefix, was not loaded as one of ours.
    EXPECT_EQ(reloaded->entries().size(), 1u);
    EXPECT_EQ(reloaded->GetInt("C"), 3);
}

// clang-format off
EM_JS(char*, test_storage_find, (const char* prefixPtr, const char* suffixPtr), {
    const prefix = UTF8ToString(prefixPtr);
    const suffix = UTF8ToString(suffixPtr);
    let found = "";
    for (let i = 0; i < localStorage.length; i++) {
        const key = localStorage.key(i);
        // The last match wins, and no match gives an empty string. The result is "key=value" in
        // memory from _malloc, which the caller must free.
        if (key.startsWith(prefix) && key.endsWith(suffix)) found = key + "=" + localStorage.getItem(key);
    }
    const size = lengthBytesUTF8(found) + 1;
    const ptr = _malloc(size);
    stringToUTF8(found, ptr, size);
    return ptr;
});
// clang-format on

TEST_F(LocalStorageStoreTest, UnreadableEntriesAreKeptAsideAndTheRestIsRead) {
    test_storage_put("lumora:Language", "i:2");
    test_storage_put("lumora:MuteMusic", "garbage");
    test_storage_put("lumora:AppStartCount", "50");  // another program's way of storing a number
    std::string problems;
    auto store = LocalStorageStore::Load(&problems);
    EXPECT_EQ(store->GetInt("Language"), 2);
    EXPECT_FALSE(store->HasKey("MuteMusic"));
    EXPECT_NE(problems.find("\"MuteMusic\" is unreadable"), std::string::npos) << problems;
    EXPECT_NE(problems.find("kept under \"lumora-damaged-"), std::string::npos) << problems;
    for (const char* key : {"MuteMusic", "AppStartCount"}) {
        // Only the start and end of the name a damaged value is kept under are matched, as the
        // part between them is not fixed here.
        char* kept = test_storage_find("lumora-damaged-", (std::string(":") + key).c_str());
        const std::string entry = kept;
        std::free(kept);
        EXPECT_EQ(entry.substr(entry.find('=') + 1), key == std::string("MuteMusic") ? "garbage" : "50") << entry;
    }

    // Play goes on: the settings save over their defaults, and the kept values stay.
    store->SetString("MuteMusic", "ON");
    store->SetInt("AppStartCount", 1);
    ASSERT_TRUE(store->Save());
    // The kept copies lie outside the store's own entries, so even deleting everything and saving
    // must leave them in place.
    store->DeleteAll();
    ASSERT_TRUE(store->Save());
    char* kept = test_storage_find("lumora-damaged-", ":MuteMusic");
    EXPECT_STRNE(kept, "");
    std::free(kept);
}

// clang-format off
EM_JS(void, test_storage_put_lone_surrogate, (const char* key, int inKey), {
    const lone = String.fromCharCode(0xD800);
    localStorage.setItem(UTF8ToString(key) + (inKey ? lone : ""), "s:" + lone);
});
// clang-format on

// A value or a key that no text encoding can carry (a lone surrogate) once made the whole read fail and
// every setting start from its default: it is kept aside alone, and the rest is read.
TEST_F(LocalStorageStoreTest, AnEntryWithALoneSurrogateIsKeptAsideAndTheRestLoads) {
    test_storage_put("lumora:AppStartCount", "i:7");
    test_storage_put("lumora:MuteMusic", "s:ON");
    test_storage_put_lone_surrogate("lumora:Note", 0);
    // This entry has the lone surrogate in both its key and its value, while "Note" has it in the
    // value only.
    test_storage_put_lone_surrogate("lumora:Bad", 1);
    std::string problems;
    auto store = LocalStorageStore::Load(&problems);
    EXPECT_EQ(store->GetInt("AppStartCount"), 7);
    EXPECT_EQ(store->GetString("MuteMusic"), "ON");
    EXPECT_EQ(store->entries().size(), 2u);
    EXPECT_NE(problems.find("\"Note\" is unreadable"), std::string::npos) << problems;
    // The key itself can't be written as UTF-8, so the message shows a replacement character where
    // the surrogate stood.
    EXPECT_NE(problems.find("\"Bad\xEF\xBF\xBD\" is unreadable"), std::string::npos) << problems;
    char* kept = test_storage_find("lumora-damaged-", ":Note");
    EXPECT_STRNE(kept, "") << "kept under its damaged name";
    std::free(kept);
    // The damaged value was moved, not copied: its old name is free again once the load is over.
    EXPECT_FALSE(test_storage_has("lumora:Note"));

    store->SetInt("AppStartCount", 8);
    ASSERT_TRUE(store->Save());
    auto reloaded = LocalStorageStore::Load(&problems);
    EXPECT_EQ(reloaded->GetInt("AppStartCount"), 8);
    EXPECT_EQ(reloaded->GetString("MuteMusic"), "ON");
}

TEST_F(LocalStorageStoreTest, ARefusedSaveLeavesStorageAsItWasAndIsRetried) {
    auto store = LocalStorageStore::Load();
    std::vector<std::string> errors;
    store->SetErrorSink([&errors](const std::string& line) { errors.push_back(line); });
    store->SetString("Small", "x");
    ASSERT_TRUE(store->Save());

    // Room for what is there and a little more: the first key of the batch fits, the second does not.
    test_storage_set_quota(60);
    store->SetString("Fits", "y");
    store->SetString("TooBig", std::string(100, 'z'));
    // The removal belongs to the same batch as the value that is too big, so the refused save must
    // not carry it out either.
    store->DeleteKey("Small");
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(store->problem(), Platform::StoreProblem::DiskFull);
    // Changing a value between the two attempts makes the second save try a different batch, yet
    // the error sink still gets only one line.
    store->SetString("Fits", "y2");
    EXPECT_FALSE(store->Save());
    ASSERT_EQ(errors.size(), 1u) << "said once";
    EXPECT_NE(errors[0].find("storage is full"), std::string::npos) << errors[0];
    store->SetString("Fits", "y");
    // The first store still holds the unsaved values in memory, so a fresh one is loaded to see
    // what storage really contains. Finding "Fits" there would mean that a half-written batch was
    // left behind.
    auto untouched = LocalStorageStore::Load();
    EXPECT_EQ(untouched->GetString("Small"), "x");
    EXPECT_FALSE(untouched->HasKey("Fits"));
    EXPECT_FALSE(untouched->HasKey("TooBig"));

    test_storage_set_quota(100000);
    // "TooBig" and the removal of "Small" were last asked for before the two refusals, so this
    // save succeeds in full only if refused changes stay pending.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->problem(), Platform::StoreProblem::None);
    auto saved = LocalStorageStore::Load();
    EXPECT_FALSE(saved->HasKey("Small"));
    EXPECT_EQ(saved->GetString("Fits"), "y");
    EXPECT_EQ(saved->GetString("TooBig").size(), 100u);
}

}  // namespace

// Stored settings: encodings, absent values and flushing.
#include "core/PrefsCenter.h"

#include <optional>
#include <utility>

#include "CoreFixtures.h"
#include "platform/Log.h"
#include "platform/Store.h"

using OrvaneGames::PrefsCenter;

namespace {

class PrefsCenterTest : public LumoraTest::EngineTest {
protected:
    // PrefsCenter's functions are static and take no engine, so one has to exist before any of
    // them is called.
    void SetUp() override { MakeEngine(); }
};

TEST_F(PrefsCenterTest, FreshStoreReadsAsAbsent) {
    EXPECT_EQ(PrefsCenter::AppStartCount(), 0);
    EXPECT_EQ(PrefsCenter::GameStartCount(), 0);
    EXPECT_EQ(PrefsCenter::GamesCompleteQTY(), 0);
    EXPECT_EQ(PrefsCenter::Language(), 0);
    EXPECT_FALSE(PrefsCenter::IsShakeInputOff());
    EXPECT_FALSE(PrefsCenter::IsVibrationOff());
    EXPECT_EQ(PrefsCenter::MuteMusic(), "");
    EXPECT_EQ(PrefsCenter::MuteSFX(), "");
    EXPECT_EQ(PrefsCenter::RateUs(), PrefsCenter::RateUsStatus::NotShownYet);
    // Checked after all the getters have run: reading an absent value returns its default without
    // writing that default into the store.
    EXPECT_TRUE(store().entries().empty());
}

TEST_F(PrefsCenterTest, BooleansAreTrueOnlyForOne) {
    const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& [stored, expected] : cases) {
        // Written straight to the store, because the setter takes a bool and could not produce 2
        // or -1.
        store().SetInt("IsVibrationOff", stored);
        EXPECT_EQ(PrefsCenter::IsVibrationOff(), expected) << stored;
    }
    PrefsCenter::SetIsShakeInputOff(true);
    EXPECT_EQ(store().GetInt("IsShakeInputOff"), 1);
}

TEST_F(PrefsCenterTest, RateStatusIsStoredByNameAndReadIgnoringCase) {
    PrefsCenter::SetRateUs(PrefsCenter::RateUsStatus::BannedToShow);
    // The name is stored with its original capitals, although reading ignores case.
    EXPECT_EQ(store().GetString("RateUsStatus"), "BannedToShow");
    for (const char* text : {"later", "LATER", "Later"}) {
        store().SetString("RateUsStatus", text);
        EXPECT_EQ(PrefsCenter::RateUs(), PrefsCenter::RateUsStatus::Later) << text;
    }
}

TEST_F(PrefsCenterTest, ParseEnumMatchesWholeNamesOnly) {
    using Status = PrefsCenter::RateUsStatus;
    // Case is ignored but nothing else is: "Rate" is a mere prefix of "Rated", and "Rated " has a
    // trailing space that is not trimmed. Both give no value instead of the nearest match.
    const std::pair<const char*, std::optional<Status>> cases[] = {
        {"rated", Status::Rated},
        {"NOTSHOWNYET", Status::NotShownYet},
        {"bannedToShow", Status::BannedToShow},
        {"Rate", std::nullopt},
        {"Rated ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(PrefsCenter::ParseEnum<Status>(text), expected) << text;
}

TEST_F(PrefsCenterTest, UnknownRateStatusIsLoggedAndReadAsNotShownYet) {
    store().SetString("RateUsStatus", "Maybe");
    EXPECT_EQ(PrefsCenter::RateUs(), PrefsCenter::RateUsStatus::NotShownYet);
    // Exactly one error for the one read above. An absent status, by contrast, is an ordinary
    // state that reads as NotShownYet.
    EXPECT_EQ(engine->log().CountErrors(), 1u);
    EXPECT_EQ(store().GetString("RateUsStatus"), "Maybe") << "what the store holds is left alone";
}

TEST_F(PrefsCenterTest, BallFlagsUseTheNameAsWrittenPlusSuffix) {
    PrefsCenter::SetIsBallUnlocked("KNITTED", true);
    PrefsCenter::SetIsBallInUse("KNITTED", true);
    // The key is the ball's name joined directly to the suffix, with no separator, so "KNITTED"
    // and "Unlocked" give "KNITTEDUnlocked".
    EXPECT_EQ(store().GetInt("KNITTEDUnlocked"), 1);
    EXPECT_EQ(store().GetInt("KNITTEDInUse"), 1);
    // Keys are case-sensitive: this looks for "knittedInUse", which was not written, and so reads
    // as false.
    EXPECT_FALSE(PrefsCenter::GetIsBallInUse("knitted"));
}

// Stands outside the fixture because it needs a store in a real file that a second connection can
// open.
TEST(PrefsCenterFlush, EveryWriteIsOnDiskWhenTheSetterReturns) {
    // Declared before the engine and the reader, so it is destroyed after both, once neither needs
    // the file any longer.
    LumoraTest::TempFolder folder;
    Platform::Headless::Options options;
    options.dataFolder = LUMORA_TEST_DATA;
    options.storePath = folder.File("store.db");
    auto engine = Platform::Headless::CreateEngine(options);
    PrefsCenter::SetGameStartCount(7);
    PrefsCenter::SetMuteMusic("ON");
    // A second connection sees the values without the first one closing.
    auto reader = Platform::SqliteStore::Open(options.storePath);
    ASSERT_TRUE(reader);
    // The engine is still alive here, so the value cannot have arrived through a flush at
    // shutdown; the setter itself must have written it.
    EXPECT_EQ(reader->GetInt("GameStartCount"), 7);
    EXPECT_EQ(reader->GetString("MuteMusic"), "ON");
}

}  // namespace

// Settings files: loading, missing files, empty and malformed ones.
#include "core/InitData.h"

#include "CoreFixtures.h"
#include "platform/Log.h"

namespace {

// Making the engine is left to each test instead of SetUp, so that a test can first write the
// settings files it needs.
class InitDataTest : public LumoraTest::EngineTest {
protected:
    // Call this after the files are written and before an InitData is constructed. InitData takes
    // no arguments here and relies on the engine made in this step.
    void Start() {
        Platform::Headless::Options options;
        options.dataFolder = folder.path();
        MakeEngine(options);
    }
    // Keeps the error lines in the order they were logged, so a test can compare the whole list
    // and notice an extra, missing or reordered message.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& l : engine->log().lines())
            if (l.level == Platform::LogLevel::Error) out.push_back(l.text);
        return out;
    }
    LumoraTest::TempFolder folder;
};

TEST_F(InitDataTest, AllFilesPresentFillEveryRecordSilently) {
    folder.Write("Resources/Settings/RateData.json", R"({"isEnabled": true, "initialPeriod": 5, "interval": 10})");
    folder.Write("Resources/Settings/LinksData.json", R"({"urlAndroid": "https://example.com/a", "unknown": 3})");
    folder.Write("Resources/Settings/AdsData.json", R"({"isAdmobEnabled": true, "interAdFreq": 3})");
    Start();
    OrvaneGames::InitData data;
    // A fatal check, because the lines below dereference all three pointers.
    ASSERT_TRUE(data.Rate() && data.Links() && data.Ads());
    EXPECT_TRUE(data.Rate()->isEnabled);
    EXPECT_EQ(data.Rate()->interval, 10);
    EXPECT_EQ(data.Links()->urlAndroid, "https://example.com/a");
    EXPECT_EQ(data.Ads()->interAdFreq, 3);
    // The log must be empty at all levels, so the unrecognised key "unknown" in LinksData passes
    // without even a warning.
    EXPECT_TRUE(engine->log().lines().empty());
}

TEST_F(InitDataTest, MissingFilesAreEachReported) {
    // Each case names the two files that exist; the third is the missing one. Rate and Ads give a
    // second "is null" error, while Links gives just the path error.
    struct Case {
        const char* present[2];
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {{"RateData", "AdsData"}, {"Count find file at path AppResources/Settings/LinksData"}},
        {{"RateData", "LinksData"}, {"Count find file at path AppResources/Settings/AdsData", "Ads data is null"}},
        {{"LinksData", "AdsData"}, {"Count find file at path AppResources/Settings/RateData", "Rate data is null"}},
    };
    for (const auto& c : cases) {
        // A new folder and a new engine for each case keep files and log lines of one case out of
        // the next, which the exact comparison of the error list depends on.
        LumoraTest::TempFolder local;
        for (const char* name : c.present) local.Write(std::string("Resources/Settings/") + name + ".json", "{}");
        Platform::Headless::Options options;
        options.dataFolder = local.path();
        MakeEngine(options);
        OrvaneGames::InitData data;
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(InitDataTest, ANonTextResourceCountsAsMissing) {
    // The name matches but the resource is an image. The hex escape ends at P, which is no hex
    // digit, so the content is byte 0x89 followed by PNG.
    folder.Write("Resources/Settings/RateData.png", "\x89PNG");
    folder.Write("Resources/Settings/LinksData.json", "{}");
    folder.Write("Resources/Settings/AdsData.json", "{}");
    Start();
    OrvaneGames::InitData data;
    EXPECT_EQ(data.Rate(), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Count find file at path AppResources/Settings/RateData",
                                                  "Rate data is null"}));
}

TEST_F(InitDataTest, EmptyObjectGivesDefaultsAndMalformedTextCountsAsMissing) {
    folder.Write("Resources/Settings/RateData.json", "{}");
    // Two kinds of unreadable text: a file with no characters at all, and below it an object cut
    // off in the middle of a value.
    folder.Write("Resources/Settings/LinksData.json", "");
    folder.Write("Resources/Settings/AdsData.json", "{\"isAdmobEnabled\": tru");
    Start();
    OrvaneGames::InitData data;
    ASSERT_TRUE(data.Rate());
    EXPECT_FALSE(data.Rate()->isEnabled);
    EXPECT_EQ(data.Rate()->initialPeriod, 0);
    EXPECT_EQ(data.Links(), nullptr);
    EXPECT_EQ(data.Ads(), nullptr);
    const auto errors = Errors();
    // Fatal, since the indexing below needs three entries: one per unreadable file, in the order
    // Links then Ads, and the extra null message for Ads.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Settings/LinksData"), std::string::npos);
    EXPECT_NE(errors[1].find("Settings/AdsData"), std::string::npos);
    EXPECT_EQ(errors[2], "Ads data is null");
}

}  // namespace

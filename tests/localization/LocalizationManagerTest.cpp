// The localisation manager: start language, language stepping, file loads on both kinds of platform,
// damaged files, and the registry of agents.
#include <algorithm>

#include "localization/LocalizationAgent.h"
#include "localization/LocalizationManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "tests/core/CoreFixtures.h"
#include "tests/platform/LogSearch.h"

namespace {

// The sequence AddManager offers by default. Tests about languages that are not offered pass a
// shorter one.
const std::vector<Language> kAllLanguages{Language::ENGLISH, Language::GERMAN, Language::RUSSIAN,    Language::ITALIAN,
                                          Language::SPANISH, Language::FRENCH, Language::PORTUGUESE, Language::TURKISH};

// The tests depend on what this small data folder holds and lacks: HELLO differs by language, the
// Russian table has two entries, and there is no French file.
const std::string kFixtures = std::string(LUMORA_TEST_FIXTURES) + "/localization";

// Tests build the engine first, then the manager and any agents, and then run frames, since the
// helpers create objects in the current engine's scene. The manager makes its first load once
// frames run, so a test can still prepare the store or a label after creating the engine.
class LocalizationManagerTest : public LumoraTest::EngineTest {
protected:
    // Each call replaces the engine, so references to managers and agents from an earlier call
    // must not be used afterwards. The platform decides how a file is read: directly for Other,
    // through a web request for Android and WebGLPlayer.
    Platform::Engine& Engine(Platform::RuntimePlatform platform = Platform::RuntimePlatform::Other,
                             Platform::SystemLanguage device = Platform::SystemLanguage::English,
                             const std::string& dataFolder = kFixtures) {
        Platform::Headless::Options options;
        options.dataFolder = dataFolder;
        options.platform = platform;
        options.systemLanguage = device;
        return MakeEngine(options);
    }
    LocalizationManager& AddManager(std::vector<Language> sequence = kAllLanguages,
                                    const std::string& name = "Localization") {
        // The object stays inactive until its fields are filled; otherwise the manager could start
        // with an empty sequence and no picture for missing keys.
        auto& object = engine->scene().CreateObject(name, nullptr, false);
        auto& manager = object.AddComponent<LocalizationManager>();
        manager.languageSequence = std::move(sequence);
        manager.missingSprite = "missing";
        object.SetActive(true);
        return manager;
    }
    LocalizationAgent& AddAgent(const std::string& key) {
        auto& object = engine->scene().CreateObject("Label " + key, nullptr, false);
        // The label is added before the agent and the key is set before activation, so the agent
        // finds both when it starts.
        object.AddComponent<Platform::UITextMeshLabel>();
        auto& agent = object.AddComponent<LocalizationAgent>();
        agent.SetKey(key);
        object.SetActive(true);
        return agent;
    }
    // Reads what the player would see, so a test can tell a table that was loaded from a text that
    // was actually applied.
    static std::string Label(const LocalizationAgent& agent) {
        return agent.gameObject().GetComponent<Platform::UITextMeshLabel>()->text;
    }
};

TEST_F(LocalizationManagerTest, DeviceLanguagesMapOntoTheAppsLanguages) {
    using Platform::SystemLanguage;
    // Several device languages may share one app language: Belarusian and Ukrainian both read
    // Russian, while Unknown falls to English.
    const std::pair<SystemLanguage, Language> cases[] = {
        {SystemLanguage::Russian, Language::RUSSIAN},   {SystemLanguage::Belarusian, Language::RUSSIAN},
        {SystemLanguage::Ukrainian, Language::RUSSIAN}, {SystemLanguage::German, Language::GERMAN},
        {SystemLanguage::French, Language::FRENCH},     {SystemLanguage::Italian, Language::ITALIAN},
        {SystemLanguage::Spanish, Language::SPANISH},   {SystemLanguage::Portuguese, Language::PORTUGUESE},
        {SystemLanguage::Turkish, Language::TURKISH},   {SystemLanguage::English, Language::ENGLISH},
        {SystemLanguage::Unknown, Language::ENGLISH},
    };
    for (const auto& [device, expected] : cases)
        EXPECT_EQ(LocalizationManager::LanguageForSystemLanguage(device), expected)
            << Platform::SystemLanguageName(device);
    // Any device language that no row of the language table lists reads English.
    for (int value = 0; value <= static_cast<int>(SystemLanguage::Unknown); ++value) {
        // The sweep treats Unknown as the last enumerator and the values from 0 up to it as valid,
        // so a device language placed after Unknown would not be covered.
        const auto device = static_cast<SystemLanguage>(value);
        // Whether a language is listed is worked out from the table itself, so a new row needs no
        // change here.
        bool listed = false;
        for (const LanguageRow& row : kLanguageTable)
            for (SystemLanguage named : row.deviceLanguages) listed = listed || named == device;
        if (!listed) {
            EXPECT_EQ(LocalizationManager::LanguageForSystemLanguage(device), Language::ENGLISH)
                << Platform::SystemLanguageName(device);
        }
    }
}

// The order of preference is the stored number, then the device language, then ENGLISH; the first
// two count only if the sequence offers them.
TEST_F(LocalizationManagerTest, StartLanguageComesFromTheStoreElseTheDevice) {
    using Platform::SystemLanguage;
    struct Case {
        const char* what;
        int stored;  // 0: nothing stored
        SystemLanguage device;
        std::vector<Language> sequence;
        Language expected;
    };
    // Stored numbers are Language values, so 2 is GERMAN. In the last case 42 ends in ENGLISH
    // although the German device language is offered: a stored number that is unusable does not
    // bring the device back into play.
    const std::vector<Case> cases = {
        {"first start, Ukrainian device", 0, SystemLanguage::Ukrainian, kAllLanguages, Language::RUSSIAN},
        {"first start, Japanese device", 0, SystemLanguage::Japanese, kAllLanguages, Language::ENGLISH},
        {"stored choice beats a changed device", 2, SystemLanguage::French, kAllLanguages, Language::GERMAN},
        {"stored language no longer offered",
         2,
         SystemLanguage::German,
         {Language::ENGLISH, Language::RUSSIAN},
         Language::ENGLISH},
        {"device language not offered",
         0,
         SystemLanguage::German,
         {Language::RUSSIAN, Language::ENGLISH},
         Language::ENGLISH},
        {"ENGLISH is the fallback even when not offered",
         0,
         SystemLanguage::Turkish,
         {Language::RUSSIAN},
         Language::ENGLISH},
        {"stored number that is no language", 42, SystemLanguage::German, kAllLanguages, Language::ENGLISH},
    };
    for (const auto& c : cases) {
        // A fresh engine must also bring an empty store. The second case stores nothing and
        // expects ENGLISH, which would fail if the RUSSIAN written by the first case were still
        // there.
        Engine(Platform::RuntimePlatform::Other, c.device);
        // The choice has to be in the store before the manager starts, because the start is when
        // it is read.
        if (c.stored != 0) store().SetInt("Language", c.stored);
        auto& manager = AddManager(c.sequence);
        Frames(1);
        EXPECT_EQ(manager.currentLanguage, c.expected) << c.what;
        // The language settled on is written back even when it was a fallback, so the stored 42
        // becomes 1 and the next start finds a usable number.
        EXPECT_EQ(store().GetInt("Language"), static_cast<int>(c.expected)) << c.what;
        EXPECT_TRUE(manager.GetIsReady()) << c.what;
    }
}

TEST_F(LocalizationManagerTest, FirstStartReadsTheMappedLanguagesFile) {
    Engine(Platform::RuntimePlatform::Other, Platform::SystemLanguage::Ukrainian);
    auto& manager = AddManager();
    // Activation alone loads nothing; the first frame does. Code that asks for texts in between
    // must check readiness.
    EXPECT_FALSE(manager.GetIsReady()) << "not ready before its first file";
    Frames(1);
    // 3 is RUSSIAN, the language a Ukrainian device maps onto.
    EXPECT_EQ(store().GetInt("Language"), 3);
    EXPECT_EQ(manager.GetLocalizedTextValue("HELLO"), "Привет");
    EXPECT_TRUE(engine->log().Contains("Data loaded, dictionary contains: 2 entries"));
}

TEST_F(LocalizationManagerTest, NextLanguageStepsThroughTheSequenceAndWraps) {
    struct Case {
        std::vector<Language> sequence;
        Language current;
        Language expected;
    };
    // The step is the position plus one, wrapped at the length. With three entries GERMAN is at 2
    // and wraps to 0, ENGLISH. In the four-entry sequence the last ENGLISH is at 2, so the step
    // lands on 3, GERMAN; counting from the first would give RUSSIAN.
    const Case cases[] = {
        {{Language::ENGLISH, Language::RUSSIAN, Language::GERMAN}, Language::ENGLISH, Language::RUSSIAN},
        {{Language::ENGLISH, Language::RUSSIAN, Language::GERMAN}, Language::GERMAN, Language::ENGLISH},
        // Not in the sequence: position 0 counts, so the step lands on the second entry.
        {{Language::ENGLISH, Language::RUSSIAN, Language::GERMAN}, Language::FRENCH, Language::RUSSIAN},
        // Repeated: the last occurrence counts.
        {{Language::ENGLISH, Language::RUSSIAN, Language::ENGLISH, Language::GERMAN},
         Language::ENGLISH,
         Language::GERMAN},
        {{Language::GERMAN}, Language::GERMAN, Language::GERMAN},
    };
    for (const auto& c : cases) {
        Engine();
        auto& manager = AddManager(c.sequence);
        Frames(1);
        // Writing the field directly skips the store and the reload, and allows a current language
        // that the sequence does not hold, such as FRENCH.
        manager.currentLanguage = c.current;
        manager.NextLanguage();
        EXPECT_EQ(manager.currentLanguage, c.expected);
        EXPECT_EQ(store().GetInt("Language"), static_cast<int>(c.expected));
    }
}

TEST_F(LocalizationManagerTest, NextLanguageWithNothingOfferedLogsAndKeepsTheLanguage) {
    Engine();
    // An empty sequence still starts in ENGLISH through the fallback, but leaves no position to
    // step to, so NextLanguage must report that and change nothing.
    auto& manager = AddManager({});
    Frames(1);
    ASSERT_EQ(manager.currentLanguage, Language::ENGLISH);
    manager.NextLanguage();
    EXPECT_EQ(manager.currentLanguage, Language::ENGLISH);
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "no languages are offered"));
}

TEST_F(LocalizationManagerTest, ChangeLanguageStoresReloadsAndRelocalisesAgents) {
    Engine();
    auto& manager = AddManager();
    auto& agent = AddAgent("HELLO");
    Frames(1);
    // The English text has to be on the label first, or the later check would not prove that the
    // change replaced it.
    ASSERT_EQ(Label(agent), "Hello");
    manager.ChangeLanguage(Language::GERMAN);
    EXPECT_EQ(store().GetInt("Language"), 2);
    EXPECT_TRUE(manager.GetIsReady()) << "a direct read is finished at once";
    EXPECT_EQ(Label(agent), "Hallo") << "re-localised inside the call";
    EXPECT_EQ(agent.currentLanguage(), Language::GERMAN);
    manager.ChangeLanguage(Language::ENGLISH);
    // A lookup returns the key itself when the table lacks it, so getting ONLY_GERMAN back shows
    // that the German entry is gone.
    EXPECT_EQ(manager.GetLocalizedTextValue("ONLY_GERMAN"), "ONLY_GERMAN") << "the old table is replaced, not merged";
}

TEST_F(LocalizationManagerTest, ChangeToAValueThatIsNoLanguageFallsBackToEnglish) {
    Engine();
    auto& manager = AddManager();
    Frames(1);
    // German is chosen first so that ENGLISH afterwards must come from the fallback and cannot be
    // left over from the start.
    manager.ChangeLanguage(Language::GERMAN);
    manager.ChangeLanguage(Language::DEFAULT);
    EXPECT_EQ(manager.currentLanguage, Language::ENGLISH);
    EXPECT_EQ(store().GetInt("Language"), 1) << "0 would read as never chosen at the next start";
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "no language the app speaks"));
}

TEST_F(LocalizationManagerTest, CountsTheEntriesItLoaded) {
    // The folder lives until the end of the test, so it is still there when the first frame reads
    // the file.
    LumoraTest::TempFolder data;
    std::string items;
    // Builds 57 distinct keys, K0 to K56, with a comma before each item but the first. Distinct
    // keys matter because the logged number counts table entries, not items in the file.
    for (int i = 0; i < 57; ++i)
        items += std::string(i ? "," : "") + R"({"key":"K)" + std::to_string(i) + R"(","value":"v"})";
    data.Write("RawAssets/localizedText_ENGLISH.json", R"({"items":[)" + items + "]}");
    Engine(Platform::RuntimePlatform::Other, Platform::SystemLanguage::English, data.path());
    AddManager();
    Frames(1);
    EXPECT_TRUE(engine->log().Contains("Data loaded, dictionary contains: 57 entries"));
}

TEST_F(LocalizationManagerTest, MissingFileLeavesTheManagerReadyAndAgentsShowTheirKeys) {
    // French is offered, so it stays the current language even though its file is absent; a failed
    // read does not switch to English.
    Engine(Platform::RuntimePlatform::Other, Platform::SystemLanguage::French);
    auto& manager = AddManager();
    auto& agent = AddAgent("HELLO");
    Frames(1);
    EXPECT_EQ(manager.currentLanguage, Language::FRENCH);
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "Cannot find file!"));
    // Ready means that the load has ended, not that it succeeded. If a failure left the manager
    // unready, agents would go on waiting and show no text at all.
    EXPECT_TRUE(manager.GetIsReady());
    EXPECT_TRUE(manager.localizedText.empty());
    EXPECT_EQ(Label(agent), "HELLO");
}

TEST_F(LocalizationManagerTest, LookupsFallBackToTheKeyAndTheMissingPicture) {
    Engine();
    auto& manager = AddManager();
    Frames(1);
    EXPECT_EQ(manager.GetLocalizedTextValue("HELLO"), "Hello");
    // The fallback returns the key unchanged, with its spaces, comma and non-ASCII letter.
    EXPECT_EQ(manager.GetLocalizedTextValue("No Such Key, ß"), "No Such Key, ß");
    EXPECT_EQ(manager.GetLocalizedTextValue("hello"), "hello") << "keys are case-sensitive";
    // HELLO has a text but no picture, so the picture lookup answers with the missingSprite that
    // AddManager set, not with the text or the key.
    EXPECT_EQ(manager.GetLocalizedImageValue("HELLO"), "missing");
    EXPECT_EQ(TestLog::Count(engine->log(), "HELLO"), 0u) << "a missing key is not logged";
}

TEST_F(LocalizationManagerTest, DamagedFilesAreLoggedAndLeaveAnEmptyReadyTable) {
    struct Case {
        const char* what;
        const char* text;
        const char* logged;
    };
    // The first three cases fail as a whole document. The last is a well-formed object that lacks
    // the one list needed, so it gets its own message.
    const Case cases[] = {
        {"not JSON", R"({"items": [)", "is unreadable"},
        {"empty", "", "is unreadable"},
        {"not an object", R"([{"key":"HELLO","value":"Hello"}])", "is unreadable"},
        {"no items", R"({"entries": [{"key":"HELLO","value":"Hello"}]})", "has no \"items\" list"},
    };
    for (const auto& c : cases) {
        LumoraTest::TempFolder data;
        data.Write("RawAssets/localizedText_ENGLISH.json", c.text);
        // Both ways of reading must end in the same state, so each damaged text goes through the
        // direct read and the web request.
        for (auto platform : {Platform::RuntimePlatform::Other, Platform::RuntimePlatform::Android}) {
            Engine(platform, Platform::SystemLanguage::English, data.path());
            auto& manager = AddManager();
            auto& agent = AddAgent("HELLO");
            // The direct read needs one frame and the web request more; four cover both.
            Frames(4);
            // The expected message is the file name followed by the reason, so the log tells which
            // language is damaged.
            EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error,
                                     std::string("localizedText_ENGLISH.json ") + c.logged))
                << c.what;
            EXPECT_TRUE(manager.GetIsReady()) << c.what;
            EXPECT_TRUE(manager.localizedText.empty()) << c.what;
            EXPECT_EQ(Label(agent), "HELLO") << c.what;
        }
    }
}

TEST_F(LocalizationManagerTest, RepeatedKeysKeepTheLaterValueAndAreLoggedOnce) {
    LumoraTest::TempFolder data;
    // Five items leave two entries: A occurs three times and its last value wins, B occurs once,
    // and the item without a key is dropped.
    data.Write("RawAssets/localizedText_ENGLISH.json", R"({"items":[
        {"key":"A","value":"first"},{"key":"B","value":"b"},{"key":"A","value":"second"},{"key":"A","value":"third"},
        {"value":"no key"}]})");
    Engine(Platform::RuntimePlatform::Other, Platform::SystemLanguage::English, data.path());
    auto& manager = AddManager();
    Frames(1);
    EXPECT_EQ(manager.GetLocalizedTextValue("A"), "third");
    EXPECT_EQ(manager.localizedText.size(), 2u);
    // A repeats twice, yet the keys are gathered into one message per file, so a badly merged file
    // does not flood the log.
    EXPECT_EQ(TestLog::Count(engine->log(), "repeats the keys"), 1u);
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "repeats the keys \"A\""));
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "items without a key"));
    EXPECT_EQ(manager.GetLocalizedTextValue(""), "") << "an item without a key must not answer for the empty key";
    EXPECT_TRUE(engine->log().Contains("Data loaded, dictionary contains: 2 entries"));
}

TEST_F(LocalizationManagerTest, OnAndroidTheFileArrivesOnALaterFrameAndAgentsWaitForIt) {
    Engine(Platform::RuntimePlatform::Android);
    auto& manager = AddManager();
    auto& agent = AddAgent("HELLO");
    // A marker text separates a label that was left alone from one that was localised: an agent
    // that did not wait would have put its key or a text here.
    agent.gameObject().GetComponent<Platform::UITextMeshLabel>()->text = "before";
    Frames(1);
    // The first frame starts the request and the second delivers the file, so there is one full
    // frame in which the manager is not ready.
    EXPECT_FALSE(manager.GetIsReady());
    EXPECT_EQ(Label(agent), "before");
    Frames(1);
    EXPECT_TRUE(manager.GetIsReady());
    EXPECT_EQ(Label(agent), "Hello") << "the waiting agent localises without any further call";

    manager.ChangeLanguage(Language::GERMAN);
    // Changing the language takes readiness back until the new file arrives, unlike the direct
    // read, which finishes inside the call.
    EXPECT_FALSE(manager.GetIsReady());
    // The limit of ten frames turns a load that does not finish into a failed assertion below
    // instead of an endless loop.
    for (int frame = 0; frame < 10 && !manager.GetIsReady(); ++frame) {
        EXPECT_EQ(Label(agent), "Hello") << "no new text before the file is read";
        Frames(1);
    }
    ASSERT_TRUE(manager.GetIsReady());
    // Readiness is seen between frames, so the agents get one more frame to apply the new text.
    Frames(1);
    EXPECT_EQ(Label(agent), "Hallo");
}

TEST_F(LocalizationManagerTest, OnAndroidTheLatestLanguageWinsAndTablesNeverMix) {
    Engine(Platform::RuntimePlatform::Android);
    auto& manager = AddManager();
    auto& agent = AddAgent("HELLO");
    // The English load has to finish first: it is the first of the two loads counted at the end.
    Frames(3);
    ASSERT_EQ(Label(agent), "Hello");
    manager.ChangeLanguage(Language::GERMAN);
    // No frame runs between the two changes, so the German request is still open when the Russian
    // one replaces it.
    manager.ChangeLanguage(Language::RUSSIAN);
    Frames(5);
    EXPECT_EQ(manager.currentLanguage, Language::RUSSIAN);
    EXPECT_EQ(Label(agent), "Привет");
    EXPECT_EQ(manager.GetLocalizedTextValue("ONLY_GERMAN"), "ONLY_GERMAN");
    // The two are English at the start and Russian at the end. A third would mean that German was
    // loaded as well, even if Russian overwrote it later.
    EXPECT_EQ(TestLog::Count(engine->log(), "Data loaded"), 2u) << "the dropped German load never filled the table";
}

TEST_F(LocalizationManagerTest, OnAndroidAFailedRequestIsLoggedAndTheAppPlaysOn) {
    // WebGLPlayer takes the web request path just as Android does. The request for the Spanish
    // file fails, and the start must still come to an end.
    Engine(Platform::RuntimePlatform::WebGLPlayer, Platform::SystemLanguage::Spanish);
    auto& manager = AddManager();
    auto& agent = AddAgent("HELLO");
    Frames(3);
    EXPECT_TRUE(
        TestLog::Has(engine->log(), Platform::LogLevel::Error, "localizedText_SPANISH.json through the web request"));
    // A failed request counts as a finished load, so the agent stops waiting and shows its key.
    EXPECT_TRUE(manager.GetIsReady());
    EXPECT_EQ(Label(agent), "HELLO");
}

TEST_F(LocalizationManagerTest, SwitchingTheManagerOffMidLoadRestartsTheLoadWhenItReturns) {
    Engine(Platform::RuntimePlatform::Android);
    auto& manager = AddManager();
    auto& agent = AddAgent("HELLO");
    Frames(1);
    ASSERT_FALSE(manager.GetIsReady());
    // After one frame the request is under way, so this interrupts a load rather than preventing
    // one.
    manager.gameObject().SetActive(false);
    // Three frames would be enough for an undisturbed load, which needs two. Still not being ready
    // shows that the load does not go on while the object is off.
    Frames(3);
    EXPECT_FALSE(manager.GetIsReady());
    // Nothing but the activation happens here, so the manager has to start the load again by
    // itself; otherwise the agents would wait for good.
    manager.gameObject().SetActive(true);
    Frames(3);
    EXPECT_TRUE(manager.GetIsReady());
    EXPECT_EQ(Label(agent), "Hello");
}

TEST_F(LocalizationManagerTest, AgentsPoolHoldsEachAgentOnceAndDropsDestroyedOnes) {
    Engine();
    auto& manager = AddManager();
    auto& kept = AddAgent("HELLO");
    auto& gone = AddAgent("VERSION");
    Frames(1);
    ASSERT_EQ(manager.localizationAgentsPool.size(), 2u) << "agents register before their first frame";
    // Registering an agent a second time and registering null must both leave the pool as it is,
    // so callers need not check first.
    manager.AddToAgentsPool(&kept);
    manager.AddToAgentsPool(nullptr);
    EXPECT_EQ(manager.localizationAgentsPool.size(), 2u);
    engine->scene().Destroy(gone.gameObject());
    // The frame lets the destruction take effect before the pool is used again.
    Frames(1);
    // The change goes to the agents in the pool, so it must cope with the entry whose agent is
    // gone. The count is checked after it, when only the living agent may remain.
    manager.ChangeLanguage(Language::GERMAN);
    ASSERT_EQ(manager.localizationAgentsPool.size(), 1u);
    EXPECT_EQ(manager.localizationAgentsPool.front().get(), &kept);
    EXPECT_EQ(Label(kept), "Hallo");
}

TEST_F(LocalizationManagerTest, ASecondManagerRemovesItselfAndTheFirstClearsInstanceWhenGone) {
    Engine();
    auto& first = AddManager();
    // The second manager starts while Instance is taken. It must leave Instance alone and give up
    // its own object, because two managers would both load files and write the store.
    AddManager(kAllLanguages, "Duplicate");
    EXPECT_EQ(LocalizationManager::Instance, &first);
    Frames(1);
    EXPECT_EQ(engine->scene().Find("Duplicate", true), nullptr);
    EXPECT_EQ(LocalizationManager::Instance, &first);
    EXPECT_EQ(TestLog::Count(engine->log(), "Data loaded"), 1u) << "the duplicate never loads a file";
    engine->scene().Destroy(first.gameObject());
    Frames(1);
    // Instance is static and outlives the engine, so a pointer left behind would dangle and make
    // the next manager look like a duplicate.
    EXPECT_EQ(LocalizationManager::Instance, nullptr);
}

}  // namespace

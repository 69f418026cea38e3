// Outbound links: target names to addresses per platform, the web player opening nothing, and
// addresses that must not be opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "core/GameManager.h"
#include "core/InitData.h"
#include "platform/Scene.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "services/LinksManager.h"

using Platform::RuntimePlatform;

namespace {

// Every address different, so that a wrong lookup cannot pass by accident.
constexpr const char* kLinks = R"({
    "urlAndroid": "https://example.com/a/store",
    "urlIOS": "https://example.com/i/store",
    "urlAndroidOrvane": "https://example.com/a/games",
    "urlIOSOrvane": "https://example.com/i/games",
    "urlVisitVKGames": "https://example.com/social",
    "urlVisitOrvane": "https://example.com/home",
    "urlPrivacyPolicy": "https://example.com/privacy"
})";

// Starts a scene in which the game manager has read a chosen set of links, then checks which
// addresses the links manager hands to the system. OpenURL and Rate look an address up in the
// links record by target name and platform, while OpenLink takes a full address directly. Opened
// addresses are read from "open-url" events, and refusals from an empty event list together with
// the error lines in the log. The settings are read at start-up, so a test must write its
// LinksData file before the engine starts.
class LinksManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Built on the engine, so it is released before it.
        opened.reset();
        engine.reset();
    }

    // A scene with the game manager (which reads the settings files at start-up) and the links manager.
    void StartEngine(RuntimePlatform platform, const std::string& dataFolder) {
        opened.reset();
        engine.reset();
        Platform::Headless::Options options;
        options.dataFolder = dataFolder;
        options.platform = platform;
        engine = Platform::Headless::CreateEngine(options);
        // Created inactive and switched on below, so that both components are in place before
        // either starts.
        auto& services = engine->scene().CreateObject("Services", nullptr, false);
        services.AddComponent<GameManager>();
        links = &services.AddComponent<LinksManager>();
        services.SetActive(true);
        // One frame lets the game manager finish reading the settings files; InitDataObj is used
        // by the tests right after this.
        engine->Step(1.0f / 60.0f);
        // Start-up complains about the settings files a test leaves out; the tests look at later lines.
        engine->log().ClearCapture();
        // Attached last, so the list holds only addresses opened by the test itself.
        opened = std::make_unique<ServicesTest::EventRecorder>(*engine, "open-url");
    }
    void StartWithLinks(RuntimePlatform platform, const std::string& linksJson = kLinks) {
        // Written before the start, since a file added later would not be read.
        folder.WriteSettings("LinksData", linksJson);
        StartEngine(platform, folder.path());
    }

    ServicesTest::TempDataFolder folder;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<ServicesTest::EventRecorder> opened;
    // Owned by the scene and replaced at each StartEngine; it is invalid once the engine has been
    // reset.
    LinksManager* links = nullptr;
};

TEST_F(LinksManagerTest, ShippedLinksHaveAnAddressForEveryKey) {
    StartEngine(RuntimePlatform::Android, LUMORA_TEST_DATA);
    const OrvaneGames::LinksData* data = GameManager::Instance->InitDataObj()->Links();
    ASSERT_NE(data, nullptr);
    for (const std::string* address : {&data->urlAndroid, &data->urlIOS, &data->urlAndroidOrvane, &data->urlIOSOrvane,
                                       &data->urlVisitVKGames, &data->urlVisitOrvane, &data->urlPrivacyPolicy}) {
        // Tests for the prefix, so an empty or missing address fails along with a wrong one; the
        // address is printed to tell which.
        EXPECT_EQ(address->rfind("https://example.com/lumora/", 0), 0u) << *address;
    }
    EXPECT_NE(data->urlAndroid, data->urlIOS);
    EXPECT_NE(data->urlAndroidOrvane, data->urlIOSOrvane);
}

TEST_F(LinksManagerTest, TargetsOpenTheirAddressOnEachPlatform) {
    struct Case {
        RuntimePlatform platform;
        std::string target;
        std::string address;
    };
    // "url" and "urlOrvane" depend on the platform, with anything but the iPhone using the Android
    // address. Targets that name a platform ignore the device: "urlAndroid" on an iPhone still
    // gives the Android store.
    const Case cases[] = {
        {RuntimePlatform::Android, "url", "https://example.com/a/store"},
        {RuntimePlatform::IPhonePlayer, "url", "https://example.com/i/store"},
        {RuntimePlatform::Other, "url", "https://example.com/a/store"},
        {RuntimePlatform::Android, "urlOrvane", "https://example.com/a/games"},
        {RuntimePlatform::IPhonePlayer, "urlOrvane", "https://example.com/i/games"},
        {RuntimePlatform::IPhonePlayer, "urlAndroid", "https://example.com/a/store"},
        {RuntimePlatform::Android, "urlIOS", "https://example.com/i/store"},
        {RuntimePlatform::IPhonePlayer, "urlOrvaneAndroid", "https://example.com/a/games"},
        {RuntimePlatform::Android, "urlOrvaneIOS", "https://example.com/i/games"},
        {RuntimePlatform::IPhonePlayer, "urlVisitVKGames", "https://example.com/social"},
        {RuntimePlatform::Android, "urlVisitOrvane", "https://example.com/home"},
        {RuntimePlatform::Other, "urlPrivacyPolicy", "https://example.com/privacy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Platform::RuntimePlatformName(c.platform)) + " " + c.target);
        // Restarting for each case gives a new recorder, so exactly one address is expected every
        // time.
        StartWithLinks(c.platform);
        links->OpenURL(c.target);
        EXPECT_EQ(opened->details(), std::vector<std::string>{c.address});
    }
}

TEST_F(LinksManagerTest, PlatformIsReadAtTheMomentOfTheCall) {
    StartWithLinks(RuntimePlatform::Android);
    // Changed after start-up: an address chosen once when the scene started would still be the
    // Android one.
    engine->device().platform = RuntimePlatform::IPhonePlayer;
    links->OpenURL("url");
    EXPECT_EQ(opened->details(), std::vector<std::string>{"https://example.com/i/store"});
}

TEST_F(LinksManagerTest, RateOpensTheSameAddressAsUrl) {
    for (auto platform : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
        SCOPED_TRACE(std::string(Platform::RuntimePlatformName(platform)));
        StartWithLinks(platform);
        links->Rate();
        links->OpenURL("url");
        // Stops here unless both calls opened something, since the next line indexes both entries.
        ASSERT_EQ(opened->details().size(), 2u);
        EXPECT_EQ(opened->details()[0], opened->details()[1]);
    }
}

TEST_F(LinksManagerTest, UnknownTargetsOpenNothingAndAreLogged) {
    StartWithLinks(RuntimePlatform::Android);
    // Names must match exactly: "URL" and "urlorvane" differ from real targets only in case, and
    // "privacy" is only part of one.
    for (const std::string target : {"URL", "urlorvane", "", "privacy"}) {
        SCOPED_TRACE("target \"" + target + "\"");
        // Cleared for each target, so that an error from the previous one cannot satisfy the
        // check.
        engine->log().ClearCapture();
        links->OpenURL(target);
        EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "unknown link target \"" + target + "\""));
    }
    EXPECT_TRUE(opened->details().empty());
}

TEST_F(LinksManagerTest, WebPlayerOpensNothing) {
    StartWithLinks(RuntimePlatform::WebGLPlayer);
    // Each public way to open an address is tried, with valid input, so only the platform can be
    // the reason that nothing opens.
    links->OpenURL("url");
    links->OpenURL("urlPrivacyPolicy");
    links->OpenLink("https://example.com/elsewhere");
    links->Rate();
    links->OpenLinkJSPlugin("https://example.com/elsewhere");
    EXPECT_TRUE(opened->details().empty());
    // Doing nothing on the web player is expected behaviour, not an error.
    EXPECT_EQ(engine->log().CountErrors(), 0u);
}

TEST_F(LinksManagerTest, OpenLinkPassesWebAndStoreAddressesUnchanged) {
    StartWithLinks(RuntimePlatform::Android);
    // The query and the %20 must arrive without being decoded or encoded again. The upper-case
    // address shows that the scheme is matched without regard to case, yet passed on as written.
    const std::vector<std::string> addresses = {"https://example.com/x?y=1&z=%20", "http://example.com/plain",
                                                "market://details?id=com.example.lumora", "itms-apps://example.com/app",
                                                "HTTPS://EXAMPLE.COM/UPPER"};
    for (const auto& address : addresses) links->OpenLink(address);
    EXPECT_EQ(opened->details(), addresses);
}

TEST_F(LinksManagerTest, AddressesThatAreNotWebOrStoreAreRefused) {
    StartWithLinks(RuntimePlatform::Android);
    // In order: empty, a script, a local file, no scheme, and an accepted scheme with nothing
    // after it. The last shows that a matching scheme alone is not enough.
    for (const std::string address :
         {"", "javascript:alert(1)", "file:///etc/passwd", "example.com/no-scheme", "https://"}) {
        SCOPED_TRACE("address \"" + address + "\"");
        engine->log().ClearCapture();
        links->OpenLink(address);
        // Exactly one error for each address, so a refusal is neither silent nor reported twice.
        EXPECT_EQ(engine->log().CountErrors(), 1u);
    }
    EXPECT_TRUE(opened->details().empty());
}

TEST_F(LinksManagerTest, EmptyOrBadAddressInTheRecordIsNotOpened) {
    // The raw string needs its own delimiter, because the text contains a closing bracket followed
    // by a quote, which would end a plain one early. The two entries lead to different messages:
    // an empty address is reported as missing, a script as the wrong kind.
    StartWithLinks(RuntimePlatform::Android, R"json({"urlAndroid": "", "urlPrivacyPolicy": "javascript:void(0)"})json");
    links->OpenURL("url");
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "link \"url\" has no address"));
    links->OpenURL("urlPrivacyPolicy");
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error,
                             "link \"urlPrivacyPolicy\" is not a web or store address"));
    EXPECT_TRUE(opened->details().empty());
}

TEST_F(LinksManagerTest, MissingLinksFileOpensNothing) {
    StartEngine(RuntimePlatform::Android, folder.path());
    // Confirms the starting point: the settings object exists, but it has no links record.
    ASSERT_EQ(GameManager::Instance->InitDataObj()->Links(), nullptr);
    links->OpenURL("url");
    links->Rate();
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "no links data"));
    EXPECT_TRUE(opened->details().empty());
    // A full address does not need the record.
    links->OpenLink("https://example.com/direct");
    EXPECT_EQ(opened->details(), std::vector<std::string>{"https://example.com/direct"});
}

TEST_F(LinksManagerTest, PublishesItselfAndClearsOnDestroy) {
    StartWithLinks(RuntimePlatform::Android);
    EXPECT_EQ(LinksManager::Instance, links);
    // Destroys only the component; its object and the game manager beside it stay in the scene.
    engine->scene().Destroy(*links);
    engine->Step(1.0f / 60.0f);
    EXPECT_EQ(LinksManager::Instance, nullptr);
}

}  // namespace

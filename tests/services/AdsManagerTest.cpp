// The interstitial side of the adverts: start-up calls to the network, the ad unit chosen per
// platform, loads, replacement and showing, and the shipped ads settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "core/InitData.h"
#include "platform/Scene.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "services/AdsController.h"
#include "services/AdsManager.h"

using OrvaneGames::AdsManager;
using Platform::RuntimePlatform;

namespace {

// Follows the adverts' start-up and the interstitial's life through the ordered "ad" events of a
// headless engine. Tests call StartEngine themselves, since they differ in platform, data folder
// and whether a banner controller is present. InitAdmob then takes the settings record,
// initialises the network, has the controller show its banner and requests the first interstitial.
// AdmobShowInterstitial shows a loaded advert, or replaces one that is spent or failed. The
// manager belongs to the running engine, so a reference to it must not be kept across another
// StartEngine.
constexpr float kFrame = 1.0f / 60.0f;

class AdsManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        ads.reset();
        engine.reset();
    }

    // May be called again within a test: the old recorder and engine are released first, in that
    // order, so two engines do not exist side by side. The recorder is attached after the
    // controller and before any InitAdmob, so it sees the start-up calls from the first one.
    void StartEngine(RuntimePlatform platform = RuntimePlatform::Android,
                     const std::string& dataFolder = LUMORA_TEST_DATA, bool withController = true) {
        ads.reset();
        engine.reset();
        Platform::Headless::Options options;
        options.dataFolder = dataFolder;
        options.platform = platform;
        engine = Platform::Headless::CreateEngine(options);
        if (withController) engine->scene().CreateObject("Ads").AddComponent<AdsController>();
        ads = std::make_unique<ServicesTest::EventRecorder>(*engine, "ad");
    }
    void StepSeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) engine->Step(kFrame);
    }
    // The interstitial events only, for following one advert's life.
    std::vector<std::string> InterstitialEvents() const {
        std::vector<std::string> out;
        // A search from position 0 backwards can match only at the start, so this is a prefix
        // test: "interstitial-load x" is kept, "banner-load" is dropped.
        for (const auto& d : ads->details())
            if (d.rfind("interstitial-", 0) == 0) out.push_back(d);
        return out;
    }

    // Declared before the engine, so it is destroyed after it and the settings files outlast their
    // reader.
    ServicesTest::TempDataFolder folder;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<ServicesTest::EventRecorder> ads;
};

TEST_F(AdsManagerTest, ShippedAdsSettingsUseOurTestNetwork) {
    StartEngine();
    // Takes no path: the settings come from the data folder of the running engine, which is why
    // the engine is started first.
    OrvaneGames::InitData data;
    ASSERT_NE(data.Ads(), nullptr);
    EXPECT_TRUE(data.Ads()->isAdmobEnabled);
    EXPECT_EQ(data.Ads()->admobId_Interstitial_Android, "lumora-test-interstitial-android");
    EXPECT_EQ(data.Ads()->admobId_Interstitial_IOS, "lumora-test-interstitial-ios");
    EXPECT_EQ(data.Ads()->admobId_Banner_Android, "lumora-test-banner-android");
    EXPECT_EQ(data.Ads()->admobId_Banner_IOS, "lumora-test-banner-ios");
    EXPECT_EQ(data.Ads()->admobId_Rewarded_Android, "lumora-test-rewarded-android");
    EXPECT_EQ(data.Ads()->admobId_Rewarded_IOS, "lumora-test-rewarded-ios");
    EXPECT_EQ(data.Ads()->interAdFreq, 3);
}

TEST_F(AdsManagerTest, OneInstancePerEngine) {
    StartEngine();
    // Looks without creating, unlike GetInstance; otherwise this check would itself bring the
    // manager into being.
    EXPECT_EQ(engine->FindLazy<AdsManager>(), nullptr);
    AdsManager& first = AdsManager::GetInstance();
    EXPECT_EQ(&first, &AdsManager::GetInstance());
    EXPECT_EQ(AdsManager::instance, &first);
    // A mark on the first manager. The second engine's manager could happen to get the same
    // address, so the empty id below is the proof that it is a new object.
    first.admobIDInterstitial = "left-over";
    StartEngine();
    EXPECT_EQ(engine->FindLazy<AdsManager>(), nullptr);
    // The static pointer must be cleared along with the old engine, or it would point at a
    // destroyed manager.
    EXPECT_EQ(AdsManager::instance, nullptr);
    EXPECT_EQ(AdsManager::GetInstance().admobIDInterstitial, "");
}

TEST_F(AdsManagerTest, InitAdmobSetsUpTheNetworkBannerAndFirstInterstitial) {
    StartEngine();
    AdsManager::GetInstance().InitAdmob(OrvaneGames::InitData{});
    // The order matters as well as the content: the network is initialised before any advert is
    // created. The banner's id is the controller's own "lumora-test-banner", not the record's
    // "lumora-test-banner-android"; only the interstitial id comes from the record.
    EXPECT_EQ(ads->details(), (std::vector<std::string>{
                                  "ios-pause-on-background true",
                                  "initialize lumora-test-app",
                                  "banner-create lumora-test-banner 320x50 bottom",
                                  "banner-load",
                                  "interstitial-create lumora-test-interstitial-android",
                                  "interstitial-load lumora-test-interstitial-android",
                              }));
    EXPECT_TRUE(engine->ads().initialized());
    // The application id goes to the network but must not appear in any log line.
    for (const auto& line : engine->log().lines()) EXPECT_EQ(line.text.find("lumora-test-app"), std::string::npos);
}

TEST_F(AdsManagerTest, SceneSetApplicationIdIsPassedToTheNetwork) {
    StartEngine();
    // Must be set before InitAdmob, which passes it on in the initialize call.
    AdsManager::GetInstance().admobAppId = "scene-app-id";
    AdsManager::GetInstance().InitAdmob(OrvaneGames::InitData{});
    EXPECT_TRUE(ads->Has("initialize scene-app-id"));
}

TEST_F(AdsManagerTest, InterstitialAdUnitFollowsThePlatform) {
    // Only the iPhone has its own id; the web player and other platforms use the Android one.
    const std::pair<RuntimePlatform, std::string> cases[] = {
        {RuntimePlatform::Android, "lumora-test-interstitial-android"},
        {RuntimePlatform::IPhonePlayer, "lumora-test-interstitial-ios"},
        {RuntimePlatform::WebGLPlayer, "lumora-test-interstitial-android"},
        {RuntimePlatform::Other, "lumora-test-interstitial-android"},
    };
    for (const auto& [platform, id] : cases) {
        SCOPED_TRACE(std::string(Platform::RuntimePlatformName(platform)));
        // A fresh engine for each case also gives a fresh manager and an empty recorder, so
        // nothing carries over from the previous platform.
        StartEngine(platform);
        AdsManager::GetInstance().InitAdmob(OrvaneGames::InitData{});
        EXPECT_EQ(AdsManager::GetInstance().admobIDInterstitial, id);
        EXPECT_EQ(InterstitialEvents(),
                  (std::vector<std::string>{"interstitial-create " + id, "interstitial-load " + id}));
    }
}

TEST_F(AdsManagerTest, EmptyInterstitialIdSwitchesInterstitialsOff) {
    // The iOS id is filled in on purpose: an empty Android id must not fall back to the other
    // platform's.
    folder.WriteSettings("AdsData", R"({"isAdmobEnabled": true, "admobId_Interstitial_Android": "",
                                        "admobId_Interstitial_IOS": "lumora-test-interstitial-ios"})");
    StartEngine(RuntimePlatform::Android, folder.path());
    const OrvaneGames::InitData data;  // complains about the rate and links files this folder lacks
    engine->log().ClearCapture();
    AdsManager& manager = AdsManager::GetInstance();
    manager.InitAdmob(data);
    // Show is tried both before and after a second of frames, and then a request is made directly,
    // so each way to an interstitial is covered.
    manager.AdmobShowInterstitial();
    StepSeconds(1.0f);
    manager.AdmobShowInterstitial();
    manager.AdMobInterstitialRequest();
    EXPECT_EQ(manager.admobInterstitial, nullptr);
    EXPECT_TRUE(InterstitialEvents().empty());
    EXPECT_TRUE(ads->Has("banner-create lumora-test-banner 320x50 bottom"));
    // An empty id is a valid way to switch interstitials off, so it is not reported as an error.
    EXPECT_EQ(engine->log().CountErrors(), 0u);
}

TEST_F(AdsManagerTest, MissingAdsRecordIsLoggedAndKeepsInterstitialsOff) {
    // The folder holds no settings files at all, so the record itself is missing, unlike the empty
    // id in the test above.
    StartEngine(RuntimePlatform::Android, folder.path());
    AdsManager& manager = AdsManager::GetInstance();
    manager.InitAdmob(OrvaneGames::InitData{});
    manager.AdmobShowInterstitial();
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "no ads data"));
    EXPECT_TRUE(InterstitialEvents().empty());
    // Without a record the network is still initialised; only the interstitials stay off.
    EXPECT_TRUE(engine->ads().initialized());
}

TEST_F(AdsManagerTest, MissingControllerIsLoggedAndTheRestGoesOn) {
    StartEngine(RuntimePlatform::Android, LUMORA_TEST_DATA, /*withController=*/false);
    AdsManager::GetInstance().InitAdmob(OrvaneGames::InitData{});
    EXPECT_TRUE(TestLog::Has(engine->log(), Platform::LogLevel::Error, "no AdsController"));
    EXPECT_TRUE(engine->ads().initialized());
    // The banner step is skipped with an error, and the interstitial request after it still runs.
    EXPECT_TRUE(ads->Has("interstitial-load lumora-test-interstitial-android"));
    EXPECT_TRUE(engine->ads().banners().empty());
}

TEST_F(AdsManagerTest, ShowingSpendsTheInterstitialAndTheNextShowStartsAFreshOne) {
    StartEngine();
    AdsManager& manager = AdsManager::GetInstance();
    manager.InitAdmob(OrvaneGames::InitData{});
    StepSeconds(1.0f);
    ASSERT_TRUE(manager.admobInterstitial->IsLoaded());
    // Kept to compare against later, and to inspect the advert's handlers once the manager has
    // replaced it.
    const auto first = manager.admobInterstitial;
    EXPECT_TRUE(first->OnAdOpening.Contains(&manager));
    EXPECT_TRUE(first->OnAdClosed.Contains(&manager));

    ads->Clear();
    manager.AdmobShowInterstitial();
    // Opening follows show within the same call, because the advert was already loaded.
    EXPECT_EQ(InterstitialEvents(),
              (std::vector<std::string>{"interstitial-show lumora-test-interstitial-android",
                                        "interstitial-opening lumora-test-interstitial-android"}));
    // The extra tenth of a second makes sure the closing has happened despite rounding in the
    // frame steps.
    StepSeconds(engine->ads().interstitialShowSeconds + 0.1f);
    EXPECT_FALSE(first->isShowing());
    EXPECT_EQ(manager.admobInterstitial, first);  // nothing is requested when it closes

    // The spent one is replaced, and show is asked of the fresh one before its load can finish.
    ads->Clear();
    manager.AdmobShowInterstitial();
    EXPECT_EQ(InterstitialEvents(), (std::vector<std::string>{"interstitial-create lumora-test-interstitial-android",
                                                              "interstitial-load lumora-test-interstitial-android",
                                                              "interstitial-show lumora-test-interstitial-android"}));
    EXPECT_NE(manager.admobInterstitial, first);
    // The manager must detach from the advert it drops, so that late events from it no longer
    // reach the manager.
    EXPECT_FALSE(first->OnAdOpening.Contains(&manager));
    EXPECT_FALSE(first->OnAdClosed.Contains(&manager));
    // The show call on the unloaded advert is recorded but puts nothing on screen, which is why no
    // "interstitial-opening" follows it above.
    EXPECT_EQ(engine->ads().showingInterstitial(), nullptr);

    // Once loaded, the next call shows it.
    StepSeconds(1.0f);
    ads->Clear();
    manager.AdmobShowInterstitial();
    EXPECT_TRUE(ads->Has("interstitial-opening lumora-test-interstitial-android"));
    // A loaded, unused advert is shown as it is, not replaced.
    EXPECT_FALSE(ads->Has("interstitial-create lumora-test-interstitial-android"));
}

TEST_F(AdsManagerTest, FailedInterstitialLoadIsReplacedAtTheNextShow) {
    StartEngine();
    // Set before InitAdmob, because the first load is requested there.
    engine->ads().failLoadsWithMessage = "No fill";
    AdsManager& manager = AdsManager::GetInstance();
    manager.InitAdmob(OrvaneGames::InitData{});
    StepSeconds(1.0f);
    EXPECT_FALSE(manager.admobInterstitial->IsLoaded());
    engine->ads().failLoadsWithMessage.clear();
    ads->Clear();
    // This call only replaces the failed advert and starts a new load. It takes a second call,
    // after the load has finished, to open it.
    manager.AdmobShowInterstitial();
    EXPECT_TRUE(ads->Has("interstitial-create lumora-test-interstitial-android"));
    StepSeconds(1.0f);
    manager.AdmobShowInterstitial();
    EXPECT_TRUE(ads->Has("interstitial-opening lumora-test-interstitial-android"));
}

}  // namespace

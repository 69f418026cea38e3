// The banner advert: created and loaded on first show, then only shown and hidden; its event log
// lines; and its release with the controller.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "platform/Scene.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "services/AdsController.h"

namespace {

// Runs the banner controller in a headless engine and judges it by two records: the "ad" events a
// recorder collects, and the lines in the engine's log. Each test starts with a new engine whose
// scene holds one controller. A call such as ShowBanner leaves its create and load events at once,
// but the outcome of the load arrives only while frames are stepped. Tests therefore compare
// events straight after a call and step a second before looking at the outcome. Clearing the
// recorder midway separates a later call's events from those of the first show.
constexpr float kFrame = 1.0f / 60.0f;

class AdsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        options.platform = Platform::RuntimePlatform::Android;
        engine = Platform::Headless::CreateEngine(options);
        // Recording starts before the controller exists, so an empty list in a test also shows
        // that adding the controller requests no advert.
        ads = std::make_unique<ServicesTest::EventRecorder>(*engine, "ad");
        controller = &engine->scene().CreateObject("Ads").AddComponent<AdsController>();
    }
    void TearDown() override {
        // The recorder was built on a reference to the engine, so it is released while the engine
        // still exists.
        ads.reset();
        engine.reset();
    }
    void StepSeconds(float seconds) {
        // Fixed steps until the summed time reaches the target: one second is about 60 frames, and
        // rounding in the float sum can add one more.
        for (float t = 0.0f; t < seconds; t += kFrame) engine->Step(kFrame);
    }

    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<ServicesTest::EventRecorder> ads;
    AdsController* controller = nullptr;
};

TEST_F(AdsControllerTest, PublishesItselfAndClearsOnDestroy) {
    EXPECT_EQ(AdsController::Instance, controller);
    engine->scene().Destroy(controller->gameObject());
    // The instance is checked only after another frame, so the test makes no claim about its value
    // straight after Destroy.
    engine->Step(kFrame);
    EXPECT_EQ(AdsController::Instance, nullptr);
}

TEST_F(AdsControllerTest, HideBeforeAnyBannerDoesNothingThenShowCreatesOne) {
    controller->HideBanner();
    EXPECT_EQ(controller->bannerView, nullptr);
    EXPECT_TRUE(ads->details().empty());

    controller->ShowBanner();
    // An assertion that stops the test, because the lines below dereference the pointer.
    ASSERT_NE(controller->bannerView, nullptr);
    // The whole list is compared, so an extra event or a load before the create would fail too.
    EXPECT_EQ(ads->details(),
              (std::vector<std::string>{"banner-create lumora-test-banner 320x50 bottom", "banner-load"}));
    EXPECT_EQ(controller->bannerView->size().width, 320);
    EXPECT_EQ(controller->bannerView->size().height, 50);
    EXPECT_EQ(controller->bannerView->position(), Platform::AdPosition::Bottom);
    StepSeconds(1.0f);
    EXPECT_TRUE(controller->bannerView->isVisible());
    EXPECT_TRUE(engine->log().Contains("HandleAdLoaded event received"));
}

TEST_F(AdsControllerTest, LaterShowsAndHidesReuseTheBanner) {
    controller->ShowBanner();
    StepSeconds(1.0f);
    // The test's own handle, used below to tell whether the controller still holds the same
    // object.
    const auto banner = controller->bannerView;
    ads->Clear();
    controller->HideBanner();
    EXPECT_FALSE(banner->isVisible());
    controller->ShowBanner();
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(controller->bannerView, banner);
    // A second create or load would appear between or after these two entries.
    EXPECT_EQ(ads->details(), (std::vector<std::string>{"banner-hide", "banner-show"}));
}

TEST_F(AdsControllerTest, SceneSetAdUnitIsUsed) {
    // Set before the first show, because the id goes out with the create event.
    controller->bannerAdUnitId = "scene-banner";
    controller->ShowBanner();
    EXPECT_TRUE(ads->Has("banner-create scene-banner 320x50 bottom"));
}

TEST_F(AdsControllerTest, FailedLoadIsLoggedWithTheMessageAndNotRetried) {
    engine->ads().failLoadsWithMessage = "No fill";
    controller->ShowBanner();
    StepSeconds(1.0f);
    EXPECT_TRUE(engine->log().Contains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_FALSE(engine->log().Contains("HandleAdLoaded event received"));

    // With the message cleared, a new load would now succeed. The banner still being unloaded a
    // second later therefore proves that the second show started no load.
    engine->ads().failLoadsWithMessage.clear();
    ads->Clear();
    controller->ShowBanner();
    StepSeconds(1.0f);
    EXPECT_EQ(ads->details(), std::vector<std::string>{"banner-show"});
    EXPECT_FALSE(controller->bannerView->isLoaded());
}

TEST_F(AdsControllerTest, BannerEventsWriteTheirLogLines) {
    controller->ShowBanner();
    auto& banner = *controller->bannerView;
    // The events are raised by hand on the real banner, so every handler is covered without
    // waiting for the network. The failure case calls each handler itself to pass the message.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { banner.OnAdLoaded.Invoke(); }, "HandleAdLoaded event received"},
        {[&] {
             for (const auto& h : banner.OnAdFailedToLoad) h("Timeout");
         },
         "HandleFailedToReceiveAd event received with message: Timeout"},
        {[&] { banner.OnAdOpening.Invoke(); }, "HandleAdOpened event received"},
        {[&] { banner.OnAdClosed.Invoke(); }, "HandleAdClosed event received"},
        {[&] { banner.OnAdLeavingApplication.Invoke(); }, "HandleAdLeftApplication event received"},
    };
    for (const auto& [raise, line] : cases) {
        SCOPED_TRACE(line);
        // Emptied before each event, so that a size of one means one line per event and index 0
        // belongs to this case.
        engine->log().ClearCapture();
        raise();
        ASSERT_EQ(engine->log().lines().size(), 1u);
        EXPECT_EQ(engine->log().lines()[0].level, Platform::LogLevel::Info);
        EXPECT_EQ(engine->log().lines()[0].text, line);
    }
}

TEST_F(AdsControllerTest, RequestBannerReplacesTheOldOne) {
    controller->ShowBanner();
    // Keeps the replaced banner reachable, so that its handler lists can be inspected afterwards.
    const auto old = controller->bannerView;
    ads->Clear();
    controller->RequestBanner();
    EXPECT_NE(controller->bannerView, old);
    EXPECT_EQ(ads->details(), (std::vector<std::string>{
                                  "banner-destroy", "banner-create lumora-test-banner 320x50 bottom", "banner-load"}));
    // The old banner must let go of the controller's handlers, or a late event from it would be
    // logged as if it came from the new one.
    EXPECT_TRUE(old->OnAdLoaded.Empty());
    EXPECT_TRUE(old->OnAdFailedToLoad.empty());
    StepSeconds(1.0f);
    EXPECT_EQ(engine->ads().banners().size(), 1u);
    // Neither banner had finished loading when the old one was replaced. One line after a full
    // second shows that only the new banner's load was reported.
    int loadedLines = 0;
    for (const auto& line : engine->log().lines()) loadedLines += line.text == "HandleAdLoaded event received";
    EXPECT_EQ(loadedLines, 1);
}

TEST_F(AdsControllerTest, BannerGoesWithTheController) {
    controller->ShowBanner();
    const auto banner = controller->bannerView;
    // Destroyed before any frame has run, so the load is still pending; the missing log line below
    // shows that it is not reported afterwards.
    engine->scene().Destroy(controller->gameObject());
    StepSeconds(1.0f);
    EXPECT_TRUE(ads->Has("banner-destroy"));
    EXPECT_TRUE(engine->ads().banners().empty());
    EXPECT_FALSE(banner->isVisible());
    EXPECT_FALSE(engine->log().Contains("HandleAdLoaded event received"));
}

}  // namespace

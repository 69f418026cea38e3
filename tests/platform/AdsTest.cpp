// The simulated advertising network: load delays, showing interstitials, banners, failures, and the
// "ad" events every call reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/Ads.h"

namespace PlatformTest {
namespace {

using Platform::AdRequest;

// Records the engine's events from the start of each test, so tests can check both the state of an
// ad and the exact reports it made. Time advances only through Frames, at 60 frames per second.
class AdsTest : public EngineFixture {
protected:
    // The base set-up comes first because it provides the engine whose events are listened to.
    void SetUp() override {
        EngineFixture::SetUp();
        // Events of each kind are kept, not just "ad", so that a test can also prove that no other
        // kind was raised.
        engine->events().AddListener(
            [this](const std::string& kind, const std::string& detail) { events.emplace_back(kind, detail); });
    }
    // The details of the "ad" events, in order.
    std::vector<std::string> AdEvents() const {
        // Copies the details in the order they were raised, so whole sequences can be compared at
        // once.
        std::vector<std::string> out;
        for (const auto& [kind, detail] : events)
            if (kind == "ad") out.push_back(detail);
        return out;
    }
    // Matches the whole detail, not a part of it, so the caller must include the unit where the
    // event names one.
    bool Reported(const std::string& detail) const {
        const auto all = AdEvents();
        return std::find(all.begin(), all.end(), detail) != all.end();
    }
    Platform::AdNetwork& ads() { return engine->ads(); }

    std::vector<std::pair<std::string, std::string>> events;
};

// The frame count is the delay times 60: half a second is 30 frames. It is the frame in which
// loading must complete.
struct DelayCase {
    float loadDelay;
    int frames;
};

// GoogleTest finds this by argument type to name a failing case, so it has to stay in the
// namespace of DelayCase.
void PrintTo(const DelayCase& c, std::ostream* os) { *os << c.loadDelay << " s"; }

class AdsLoadDelayTest : public AdsTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(AdsLoadDelayTest, InterstitialAndBannerFinishLoadingAfterTheDelay) {
    // The delay is set before the loads are requested, so it applies to both ads.
    ads().loadDelay = GetParam().loadDelay;
    auto interstitial = ads().CreateInterstitial("unit-1");
    auto banner = ads().CreateBanner("unit-2", {320, 50}, Platform::AdPosition::Bottom);
    int loadedEvents = 0;
    interstitial->OnAdLoaded.Add(this, [&] { ++loadedEvents; });
    banner->OnAdLoaded.Add(this, [&] { ++loadedEvents; });
    interstitial->LoadAd(AdRequest{});
    banner->LoadAd(AdRequest{});
    // Stopping one frame short and then running one more pins the exact frame. For 0.5 s the ads
    // are not loaded after 29 frames and are loaded after 30.
    Frames(GetParam().frames - 1);
    EXPECT_FALSE(interstitial->IsLoaded());
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_EQ(loadedEvents, 0);
    Frames(1);
    EXPECT_TRUE(interstitial->IsLoaded());
    EXPECT_TRUE(banner->isLoaded());
    // One event from the interstitial and one from the banner.
    EXPECT_EQ(loadedEvents, 2);
    Frames(5);
    EXPECT_EQ(loadedEvents, 2) << "a load completes once";
}

INSTANTIATE_TEST_SUITE_P(Delays, AdsLoadDelayTest,
                         ::testing::Values(DelayCase{0.5f, 30}, DelayCase{0.1f, 6}, DelayCase{1.0f, 60},
                                           DelayCase{2.0f, 120}));

TEST_F(AdsTest, InterstitialShownBeforeItLoadedShowsNothing) {
    auto ad = ads().CreateInterstitial("unit");
    int openings = 0;
    ad->OnAdOpening.Add(this, [&] { ++openings; });
    ad->Show();
    ad->LoadAd(AdRequest{});
    // No frame has run since LoadAd, so this Show meets an ad that is still loading; the earlier
    // one met an ad with no load requested.
    ad->Show();
    EXPECT_FALSE(ad->isShowing());
    EXPECT_EQ(ads().showingInterstitial(), nullptr);
    EXPECT_EQ(openings, 0);
    EXPECT_FALSE(Reported("interstitial-opening unit"));
    // Both Show calls are reported although neither opens the ad. A "show" event records the call,
    // and only "opening" tells that the ad appeared.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"interstitial-create unit", "interstitial-show unit",
                                                    "interstitial-load unit", "interstitial-show unit"}));
}

TEST_F(AdsTest, LoadedInterstitialShowsOnceAndClosesByItselfAfterItsTime) {
    // One second is 60 frames, so the ad is still up after 59 and closes in the next.
    ads().interstitialShowSeconds = 1.0f;
    auto ad = ads().CreateInterstitial("unit");
    int openings = 0, closings = 0;
    ad->OnAdOpening.Add(this, [&] { ++openings; });
    ad->OnAdClosed.Add(this, [&] { ++closings; });
    ad->LoadAd(AdRequest{});
    // Half a second of frames, enough for the network's default load delay.
    Frames(30);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(ad->isShowing());
    EXPECT_FALSE(ad->IsLoaded()) << "a shown interstitial is spent";
    ASSERT_NE(ads().showingInterstitial(), nullptr);
    // showingInterstitial gives a pointer to the network's own handle, hence the second get() to
    // reach the ad itself.
    EXPECT_EQ(ads().showingInterstitial()->get(), ad.get());
    // Showing an ad that is already on screen has to change nothing: no second opening, and no
    // restart of its time, as the frame counts below confirm.
    ad->Show();
    EXPECT_EQ(openings, 1);
    Frames(59);
    EXPECT_TRUE(ad->isShowing());
    Frames(1);
    EXPECT_FALSE(ad->isShowing());
    EXPECT_EQ(closings, 1);
    EXPECT_TRUE(Reported("interstitial-opening unit"));
    EXPECT_TRUE(Reported("interstitial-closed unit"));
}

TEST_F(AdsTest, PlayerClosingTheInterstitialRaisesClosedOnce) {
    auto ad = ads().CreateInterstitial("unit");
    int closings = 0;
    ad->OnAdClosed.Add(this, [&] { ++closings; });
    ad->LoadAd(AdRequest{});
    Frames(30);
    ad->Show();
    ad->Close();
    // The second Close finds the ad already closed and must stay silent.
    ad->Close();
    // Five seconds are longer than the default showing time, so a closing timer left running after
    // the player closed the ad would raise a second event here.
    Frames(300);
    EXPECT_EQ(closings, 1);
}

TEST_F(AdsTest, FailingNetworkReportsFailuresAndLoadsNothing) {
    // A message set here makes loads fail, and it is passed on to the failure callbacks as it
    // stands.
    ads().failLoadsWithMessage = "No fill";
    auto ad = ads().CreateInterstitial("unit");
    auto banner = ads().CreateBanner("unit-b", {320, 50}, Platform::AdPosition::Top);
    std::vector<std::string> messages;
    // The failure event is a plain list of callbacks that take the message, with no owner to
    // register, unlike the Add of the other events.
    banner->OnAdFailedToLoad.push_back([&](const std::string& m) { messages.push_back(m); });
    ad->LoadAd(AdRequest{});
    banner->LoadAd(AdRequest{});
    // Twice the default delay, so a load that was merely slow would have shown up by now.
    Frames(60);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(banner->isLoaded());
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(messages, (std::vector<std::string>{"No fill"}));
    EXPECT_TRUE(Reported("interstitial-failed unit"));
    EXPECT_TRUE(Reported("banner-failed"));
    EXPECT_TRUE(Reported("banner-create unit-b 320x50 top"));
}

TEST_F(AdsTest, BannerIsVisibleOnceLoadedUntilHiddenOrDestroyed) {
    auto banner = ads().CreateBanner("unit", {320, 50}, Platform::AdPosition::Bottom);
    banner->LoadAd(AdRequest{});
    EXPECT_FALSE(banner->isVisible()) << "nothing to show before it loads";
    // Loading is enough to make a banner visible; unlike an interstitial, it needs no Show.
    Frames(30);
    EXPECT_TRUE(banner->isVisible());
    banner->Hide();
    EXPECT_FALSE(banner->isVisible());
    // Hide keeps the loaded ad, so Show brings it back at once without another LoadAd.
    banner->Show();
    EXPECT_TRUE(banner->isVisible());
    banner->Destroy();
    EXPECT_FALSE(banner->isVisible());
    banner->Show();
    EXPECT_FALSE(banner->isVisible()) << "a destroyed banner stays gone";
    // A destroyed banner turns invisible at once, but the network's list is checked only after a
    // frame has passed.
    Frames(1);
    EXPECT_TRUE(ads().banners().empty());
}

TEST_F(AdsTest, EveryCallIsReportedAsAnAdEvent) {
    ads().SetiOSAppPauseOnBackground(true);
    ads().Initialize("app-id");
    EXPECT_TRUE(ads().initialized());
    auto banner = ads().CreateBanner("b", {320, 50}, Platform::AdPosition::Bottom);
    banner->LoadAd(AdRequest{});
    Frames(30);
    banner->Hide();
    // The order matters here. "banner-loaded" stands between the calls because it is raised by the
    // passing frames, not by a call of the test.
    EXPECT_EQ(AdEvents(), (std::vector<std::string>{"ios-pause-on-background true", "initialize app-id",
                                                    "banner-create b 320x50 bottom", "banner-load", "banner-loaded",
                                                    "banner-hide"}));
    for (const auto& [kind, detail] : events) EXPECT_EQ(kind, "ad") << detail;
}

TEST_F(AdsTest, InterstitialThatNobodyHoldsIsDroppedButAShowingOneIsKept) {
    {
        // The handle lives only in this block. When it ends, the test no longer holds the ad, but
        // the ad is already on screen.
        auto ad = ads().CreateInterstitial("unit");
        ad->LoadAd(AdRequest{});
        Frames(30);
        ad->Show();
    }
    // A frame gives the network the chance to clear out ads that are not held; it must keep the
    // one that is showing.
    Frames(1);
    EXPECT_NE(ads().showingInterstitial(), nullptr) << "dropped while on screen";
    // Three seconds outlast the default showing time, so the ad closes by itself and reports it
    // although no caller holds it.
    Frames(60 * 3);
    EXPECT_EQ(ads().showingInterstitial(), nullptr);
    EXPECT_TRUE(Reported("interstitial-closed unit"));
}

}  // namespace
}  // namespace PlatformTest

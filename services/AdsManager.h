// Initialises the advertising network once at start-up and owns the full-screen interstitial:
// which ad unit it uses, loading it, and showing it when the game manager finds one due.
#pragma once

#include <memory>
#include <string>

#include "platform/Ads.h"

namespace OrvaneGames {

class InitData;

class AdsManager {
public:
    AdsManager() = default;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;
    ~AdsManager();

    // One per engine, made on first use and dropped with the engine (which clears `instance`).
    static AdsManager& GetInstance();
    static AdsManager* instance;

    std::shared_ptr<Platform::InterstitialAd> admobInterstitial;
    Platform::AdRequest admobRequestInterstitial;
    // Empty switches interstitials off.
    std::string admobIDInterstitial;
    // The app's ad-network application id; our own test value unless the scene sets the real one.
    std::string admobAppId = "lumora-test-app";

    // Called once at start-up when the ads record enables ads.
    void InitAdmob(const InitData& initDataObj);
    // Replaces the interstitial with a fresh one and starts loading it.
    void AdMobInterstitialRequest();
    // Shows the interstitial; one that is not loaded is first replaced by a fresh load.
    void AdmobShowInterstitial();

private:
    void AdmobInterstitial_OnAdOpening() {}
    void AdmobInterstitial_OnAdClosed() {}
    void DetachInterstitialHandlers();
};

}  // namespace OrvaneGames

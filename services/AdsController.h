// Owns the banner advert at the bottom of the screen: creates and loads it, shows and hides it
// as games start and menus open, and logs its events.
#pragma once

#include <memory>
#include <string>

#include "platform/Ads.h"
#include "platform/Component.h"

class AdsController : public Platform::Component {
public:
    ~AdsController() override;
    static AdsController* Instance;

    // None until the first ShowBanner.
    std::shared_ptr<Platform::BannerView> bannerView;
    // The banner ad unit; our own test value unless the scene sets the real one.
    std::string bannerAdUnitId = "lumora-test-banner";

    // Shows the banner, creating and loading it the first time.
    void ShowBanner();
    void HideBanner();
    // Replaces the banner with a fresh one and starts loading it.
    void RequestBanner();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();

protected:
    void Awake() override { Instance = this; }

private:
    void ReleaseBanner();
};

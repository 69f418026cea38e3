// Mirrors the ad network's visible adverts onto the overlay objects once per frame.
#include "app/AdOverlay.h"

#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace Lumora::App {

// Compares the advert network's current state with the two overlay objects on each update and
// calls SetActive only on a mismatch, so an unchanged state causes no switch; null objects are
// skipped.
void AdOverlay::Update() {
    auto& ads = Platform::Engine::Get().ads();
    bool bannerShown = false;
    for (const auto& b : ads.banners()) bannerShown = bannerShown || b->isVisible();
    const bool interstitialShown = ads.showingInterstitial() != nullptr;
    if (banner && banner->activeSelf() != bannerShown) banner->SetActive(bannerShown);
    if (interstitial && interstitial->activeSelf() != interstitialShown) interstitial->SetActive(interstitialShown);
}

void AdOverlay::CloseInterstitial() {
    // Null means that no interstitial is showing, and then nothing happens.
    if (const auto* shown = Platform::Engine::Get().ads().showingInterstitial()) (*shown)->Close();
}

}  // namespace Lumora::App

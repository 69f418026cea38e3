// The interstitial's life: chosen ad unit, loads, replacement and showing.
#include "services/AdsManager.h"

#include "core/InitData.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/AdsController.h"

namespace OrvaneGames {

// Sets up the advertising network, has the banner shown and looks after one interstitial. Start-up
// picks the ad unit for the device and begins the first load; a later show uses that ad or
// requests another. The ad unit id is the switch throughout: while it is empty, neither loading
// nor showing does anything.
AdsManager* AdsManager::instance = nullptr;

AdsManager& AdsManager::GetInstance() {
    // The engine makes the object; the static pointer only caches its address, and the destructor
    // clears it so that a stale address is not returned.
    if (!instance) instance = &Platform::Engine::Get().Lazy<AdsManager>();
    return *instance;
}

AdsManager::~AdsManager() {
    // The ad is held by a shared_ptr and may outlive this object, so handlers that capture this
    // are removed first.
    DetachInterstitialHandlers();
    if (instance == this) instance = nullptr;
}

void AdsManager::InitAdmob(const InitData& initDataObj) {
    auto& engine = Platform::Engine::Get();
    engine.ads().SetiOSAppPauseOnBackground(true);
    engine.ads().Initialize(admobAppId);
    if (AdsController::Instance)
        AdsController::Instance->ShowBanner();
    else
        Platform::LogError("AdsManager: no AdsController in the scene; no banner at start-up");
    const AdsData* ads = initDataObj.Ads();
    if (!ads) {
        Platform::LogError("AdsManager: no ads data; interstitials stay off");
        // Clearing the id also drops one set earlier, which makes the request and show methods
        // return early.
        admobIDInterstitial.clear();
        return;
    }
    // Every platform other than IPhonePlayer gets the Android id.
    admobIDInterstitial = engine.device().platform == Platform::RuntimePlatform::IPhonePlayer
                              ? ads->admobId_Interstitial_IOS
                              : ads->admobId_Interstitial_Android;
    if (!admobIDInterstitial.empty()) AdMobInterstitialRequest();
}

void AdsManager::DetachInterstitialHandlers() {
    if (!admobInterstitial) return;
    admobInterstitial->OnAdOpening.Remove(this);
    admobInterstitial->OnAdClosed.Remove(this);
}

void AdsManager::AdMobInterstitialRequest() {
    if (admobIDInterstitial.empty()) return;
    // Must come before the pointer is replaced, as afterwards the old ad can no longer be reached
    // to detach from it.
    DetachInterstitialHandlers();
    admobInterstitial = Platform::Engine::Get().ads().CreateInterstitial(admobIDInterstitial);
    admobRequestInterstitial = Platform::AdRequest{};
    admobInterstitial->OnAdOpening.Add(this, [this] { AdmobInterstitial_OnAdOpening(); });
    admobInterstitial->OnAdClosed.Add(this, [this] { AdmobInterstitial_OnAdClosed(); });
    admobInterstitial->LoadAd(admobRequestInterstitial);
}

void AdsManager::AdmobShowInterstitial() {
    if (admobIDInterstitial.empty()) return;
    if (!admobInterstitial || !admobInterstitial->IsLoaded()) AdMobInterstitialRequest();
    admobInterstitial->Show();
}

}  // namespace OrvaneGames

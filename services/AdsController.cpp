// The banner advert and its event log lines.
#include "services/AdsController.h"

#include "platform/Engine.h"
#include "platform/Log.h"

// Keeps one banner view and logs what happens to it. The first show request creates the view,
// attaches handlers that capture this controller and starts the load; later ones only make the
// existing view visible. Any replacement or destruction goes through the same release step, which
// detaches the handlers before the view is destroyed.
AdsController* AdsController::Instance = nullptr;

AdsController::~AdsController() {
    // The banner lives as long as the controller: its handlers point at this object, so the network
    // must never raise them after it is gone.
    ReleaseBanner();
    // A newer controller may have taken Instance in its Awake, and this one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void AdsController::ShowBanner() {
    if (bannerView)
        bannerView->Show();
    else
        RequestBanner();
}

void AdsController::HideBanner() {
    // Before the first banner there is nothing to hide, and the call is not remembered for a
    // banner created later.
    if (bannerView) bannerView->Hide();
}

void AdsController::ReleaseBanner() {
    if (!bannerView) return;
    bannerView->OnAdLoaded.Remove(this);
    // This event is a plain list with no owner key, so it is cleared whole, including handlers
    // added by others.
    bannerView->OnAdFailedToLoad.clear();
    bannerView->OnAdOpening.Remove(this);
    bannerView->OnAdClosed.Remove(this);
    bannerView->OnAdLeavingApplication.Remove(this);
    bannerView->Destroy();
    bannerView.reset();
}

void AdsController::RequestBanner() {
    ReleaseBanner();
    bannerView = Platform::Engine::Get().ads().CreateBanner(bannerAdUnitId, Platform::AdSize{320, 50},
                                                            Platform::AdPosition::Bottom);
    // Handlers go on before LoadAd, so a result that arrives at once is still logged.
    bannerView->OnAdLoaded.Add(this, [this] { HandleAdLoaded(); });
    bannerView->OnAdFailedToLoad.push_back([this](const std::string& message) { HandleAdFailedToLoad(message); });
    bannerView->OnAdOpening.Add(this, [this] { HandleAdOpened(); });
    bannerView->OnAdClosed.Add(this, [this] { HandleAdClosed(); });
    bannerView->OnAdLeavingApplication.Add(this, [this] { HandleAdLeftApplication(); });
    bannerView->LoadAd(Platform::AdRequest{});
}

void AdsController::HandleAdLoaded() { Platform::LogInfo("HandleAdLoaded event received"); }

void AdsController::HandleAdFailedToLoad(const std::string& message) {
    Platform::LogInfo("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsController::HandleAdOpened() { Platform::LogInfo("HandleAdOpened event received"); }

void AdsController::HandleAdClosed() { Platform::LogInfo("HandleAdClosed event received"); }

void AdsController::HandleAdLeftApplication() { Platform::LogInfo("HandleAdLeftApplication event received"); }

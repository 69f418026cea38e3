// The simulated advertising network.
#include "platform/Ads.h"

#include "platform/Device.h"

namespace Platform {

// Simulates adverts with flags and timers: a load only starts a timer, and Advance, run once per
// frame, later turns it into a loaded or failed state. The network shares ownership of the adverts
// with its callers, while each advert holds a plain reference back for reporting, so the network
// must outlive them. State flags change and the report goes out before handlers run, so a handler
// sees the new state.
void AdNetwork::Report(const std::string& what) { events_.Emit("ad", what); }

void AdNetwork::SetiOSAppPauseOnBackground(bool pause) {
    Report(std::string("ios-pause-on-background ") + (pause ? "true" : "false"));
}

void AdNetwork::Initialize(const std::string& applicationId) {
    initialized_ = true;
    Report("initialize " + applicationId);
}

std::shared_ptr<InterstitialAd> AdNetwork::CreateInterstitial(const std::string& adUnitId) {
    // The constructor is private and open to AdNetwork as a friend, which std::make_shared could
    // not use.
    std::shared_ptr<InterstitialAd> ad(new InterstitialAd(*this, adUnitId));
    interstitials_.push_back(ad);
    Report("interstitial-create " + adUnitId);
    return ad;
}

std::shared_ptr<BannerView> AdNetwork::CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
    std::shared_ptr<BannerView> banner(new BannerView(*this, adUnitId, size, position));
    banners_.push_back(banner);
    Report("banner-create " + adUnitId + " " + std::to_string(size.width) + "x" + std::to_string(size.height) +
           (position == AdPosition::Bottom ? " bottom" : " top"));
    return banner;
}

// The result points into the pool, so it holds only until an interstitial is created or Advance
// removes one; null means none is showing.
const std::shared_ptr<InterstitialAd>* AdNetwork::showingInterstitial() const {
    for (const auto& ad : interstitials_)
        if (ad->showing_) return &ad;
    return nullptr;
}

void AdNetwork::Advance(float deltaTime) {
    // Index loops over the counts at the start: handlers may create adverts (appended, seen next
    // frame); nothing is removed before the end of this call. No copies: this runs every frame.
    const std::size_t interstitialCount = interstitials_.size();
    for (std::size_t i = 0; i < interstitialCount; ++i) {
        // This shared copy stays valid when a handler creates an advert and the vector
        // reallocates.
        std::shared_ptr<InterstitialAd> ad = interstitials_[i];
        if (ad->loading_) {
            ad->loadTimer_ += deltaTime;
            if (ad->loadTimer_ >= loadDelay) {
                ad->loading_ = false;
                if (failLoadsWithMessage.empty()) {
                    ad->loaded_ = true;
                    Report("interstitial-loaded " + ad->adUnitId_);
                    ad->OnAdLoaded.Invoke();
                } else {
                    Report("interstitial-failed " + ad->adUnitId_);
                }
            }
        }
        // Checked after the load step, so an advert shown from its OnAdLoaded handler already
        // counts this frame. With 0.25 s frames and 3 s of showing, it closes eleven frames later.
        if (ad->showing_) {
            ad->showTimer_ += deltaTime;
            if (ad->showTimer_ >= interstitialShowSeconds) ad->Close();
        }
    }
    const std::size_t bannerCount = banners_.size();
    for (std::size_t i = 0; i < bannerCount; ++i) {
        std::shared_ptr<BannerView> b = banners_[i];
        if (!b->loading_ || b->destroyed_) continue;
        b->loadTimer_ += deltaTime;
        if (b->loadTimer_ < loadDelay) continue;
        b->loading_ = false;
        if (failLoadsWithMessage.empty()) {
            b->loaded_ = true;
            Report("banner-loaded");
            b->OnAdLoaded.Invoke();
        } else {
            Report("banner-failed");
            // Loops over a copy so that a handler may add or remove handlers.
            for (const auto& handler : std::vector(b->OnAdFailedToLoad)) handler(failLoadsWithMessage);
        }
    }
    // A count of 1 means only the pool still holds the advert. A showing one is kept so that it
    // can still close and report.
    std::erase_if(interstitials_, [](const auto& ad) { return ad.use_count() == 1 && !ad->showing_; });
    // Banners leave only after Destroy, even when no caller holds them any more.
    std::erase_if(banners_, [](const auto& b) { return b->destroyed_; });
}

// Calling this during a load starts the delay afresh.
void InterstitialAd::LoadAd(const AdRequest&) {
    network_.Report("interstitial-load " + adUnitId_);
    loading_ = true;
    loaded_ = false;
    loadTimer_ = 0.0f;
}

void InterstitialAd::Show() {
    network_.Report("interstitial-show " + adUnitId_);
    if (!loaded_ || showing_) return;
    showing_ = true;
    // Once shown, an interstitial is spent: it is no longer reported as loaded.
    loaded_ = false;
    showTimer_ = 0.0f;
    network_.Report("interstitial-opening " + adUnitId_);
    OnAdOpening.Invoke();
}

// The guard gives one OnAdClosed per showing, whether the player or the timer closes it first.
void InterstitialAd::Close() {
    if (!showing_) return;
    showing_ = false;
    network_.Report("interstitial-closed " + adUnitId_);
    OnAdClosed.Invoke();
}

// Ends showing and loading silently: no report and no OnAdClosed.
void InterstitialAd::Destroy() {
    showing_ = false;
    loaded_ = false;
    loading_ = false;
}

// Leaves loaded_ alone, so a banner already on screen stays visible while it reloads.
void BannerView::LoadAd(const AdRequest&) {
    network_.Report("banner-load");
    loading_ = true;
    loadTimer_ = 0.0f;
}

void BannerView::Show() {
    network_.Report("banner-show");
    visible_ = true;
}

void BannerView::Hide() {
    network_.Report("banner-hide");
    visible_ = false;
}

void BannerView::Destroy() {
    network_.Report("banner-destroy");
    destroyed_ = true;
    visible_ = false;
}

}  // namespace Platform

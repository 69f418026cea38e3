// The advertising network, simulated: loads finish after a delay, a banner and interstitials with
// their events. Every call and event is reported to the engine's event sink as "ad <what>".
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.h"

namespace Platform {

class EventSink;

struct AdRequest {};
enum class AdPosition { Bottom, Top };
struct AdSize {
    int width = 320;
    int height = 50;
};

class AdNetwork;

class InterstitialAd {
public:
    Event OnAdLoaded;
    Event OnAdOpening;
    Event OnAdClosed;
    const std::string& adUnitId() const { return adUnitId_; }
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    // Shows at once when loaded; otherwise nothing is shown.
    void Show();
    bool isShowing() const { return showing_; }
    // The player closes the advert.
    void Close();
    void Destroy();

private:
    friend class AdNetwork;
    InterstitialAd(AdNetwork& network, std::string id) : network_(network), adUnitId_(std::move(id)) {}
    AdNetwork& network_;
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    // Summed in double: float sums of 1/60 fall short of whole seconds and would cost a frame.
    double loadTimer_ = 0.0;
    double showTimer_ = 0.0;
};

class BannerView {
public:
    Event OnAdLoaded;
    std::vector<std::function<void(const std::string& message)>> OnAdFailedToLoad;
    Event OnAdOpening;
    Event OnAdClosed;
    Event OnAdLeavingApplication;
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool isLoaded() const { return loaded_; }
    bool isVisible() const { return visible_ && loaded_ && !destroyed_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

private:
    friend class AdNetwork;
    BannerView(AdNetwork& network, std::string id, AdSize size, AdPosition position)
        : network_(network), adUnitId_(std::move(id)), size_(size), position_(position) {}
    AdNetwork& network_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loading_ = false;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    double loadTimer_ = 0.0;
};

class AdNetwork {
public:
    explicit AdNetwork(EventSink& events) : events_(events) {}
    // Seconds until a load completes, and how long a shown interstitial stays before it closes itself.
    float loadDelay = 0.5f;
    float interstitialShowSeconds = 3.0f;
    // A test switch: loads fail with this message when it is not empty.
    std::string failLoadsWithMessage;

    void SetiOSAppPauseOnBackground(bool pause);
    void Initialize(const std::string& applicationId);
    bool initialized() const { return initialized_; }
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId);
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position);
    // Called by the engine once per frame: finishes loads and closes interstitials whose time is up.
    void Advance(float deltaTime);
    const std::shared_ptr<InterstitialAd>* showingInterstitial() const;
    const std::vector<std::shared_ptr<BannerView>>& banners() const { return banners_; }

private:
    friend class InterstitialAd;
    friend class BannerView;
    void Report(const std::string& what);
    EventSink& events_;
    bool initialized_ = false;
    std::vector<std::shared_ptr<InterstitialAd>> interstitials_;
    std::vector<std::shared_ptr<BannerView>> banners_;
};

}  // namespace Platform

// The three settings records, read once at start-up from the read-only resources.
#pragma once

#include <memory>
#include <string>

namespace Platform {
class JsonObject;
}

namespace OrvaneGames {

struct RateData {
    bool isEnabled = false;
    int initialPeriod = 0;
    int interval = 0;
    void FromJson(const Platform::JsonObject& o);
};

struct LinksData {
    std::string urlAndroid;
    std::string urlIOS;
    std::string urlAndroidOrvane;
    std::string urlIOSOrvane;
    std::string urlVisitVKGames;
    std::string urlVisitOrvane;
    std::string urlPrivacyPolicy;
    void FromJson(const Platform::JsonObject& o);
};

struct AdsData {
    bool isAdmobEnabled = false;
    bool isSecondProviderEnabled = false;
    std::string admobId_Interstitial_Android;
    std::string admobId_Interstitial_IOS;
    std::string admobId_Banner_Android;
    std::string admobId_Banner_IOS;
    std::string admobId_Rewarded_Android;
    std::string admobId_Rewarded_IOS;
    int interAdFreq = 0;
    void FromJson(const Platform::JsonObject& o);
};

class InitData {
public:
    // Reads rate, links and ads in that order; each missing or unreadable file is logged and left empty.
    InitData();

    const RateData* Rate() const { return rate.get(); }
    const LinksData* Links() const { return links.get(); }
    const AdsData* Ads() const { return ads.get(); }

private:
    std::unique_ptr<RateData> rate;
    std::unique_ptr<LinksData> links;
    std::unique_ptr<AdsData> ads;
};

}  // namespace OrvaneGames

// Loading of the settings files.
#include "core/InitData.h"

#include "core/Constants.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace OrvaneGames {

// Turns settings files into typed records: the InitData constructor names the paths, LoadRecord
// fetches and parses the text, and the record's FromJson reads its fields by key. A file that
// fails at either step leaves a null pointer, so callers must test what Rate, Links and Ads
// return. The key strings belong to the file format and must keep matching it when a member is
// renamed.
void RateData::FromJson(const Platform::JsonObject& o) {
    o.Read("isEnabled", isEnabled);
    o.Read("initialPeriod", initialPeriod);
    o.Read("interval", interval);
}

void LinksData::FromJson(const Platform::JsonObject& o) {
    o.Read("urlAndroid", urlAndroid);
    o.Read("urlIOS", urlIOS);
    o.Read("urlAndroidOrvane", urlAndroidOrvane);
    o.Read("urlIOSOrvane", urlIOSOrvane);
    o.Read("urlVisitVKGames", urlVisitVKGames);
    o.Read("urlVisitOrvane", urlVisitOrvane);
    o.Read("urlPrivacyPolicy", urlPrivacyPolicy);
}

void AdsData::FromJson(const Platform::JsonObject& o) {
    o.Read("isAdmobEnabled", isAdmobEnabled);
    o.Read("isSecondProviderEnabled", isSecondProviderEnabled);
    o.Read("admobId_Interstitial_Android", admobId_Interstitial_Android);
    o.Read("admobId_Interstitial_IOS", admobId_Interstitial_IOS);
    o.Read("admobId_Banner_Android", admobId_Banner_Android);
    o.Read("admobId_Banner_IOS", admobId_Banner_IOS);
    o.Read("admobId_Rewarded_Android", admobId_Rewarded_Android);
    o.Read("admobId_Rewarded_IOS", admobId_Rewarded_IOS);
    o.Read("interAdFreq", interAdFreq);
}

namespace {
// A file that is not valid JSON counts as missing, with its own line saying why, so that
// start-up goes on with the defaults instead of stopping.
template <class Record>
std::unique_ptr<Record> LoadRecord(const std::string& path) {
    auto text = Platform::Engine::Get().resources().LoadText(path);
    if (!text) {
        Platform::LogError("Count find file at path AppResources/" + path);
        return nullptr;
    }
    auto record = std::make_unique<Record>();
    std::string error;
    // A record that fails to parse is dropped whole, so callers get either a parsed record or
    // null, not a half-filled one.
    if (!Platform::FromJson(text->text, *record, &error)) {
        Platform::LogError("Settings file AppResources/" + path + " is unreadable (" + error + ")");
        return nullptr;
    }
    return record;
}
}  // namespace

InitData::InitData() {
    rate = LoadRecord<RateData>(Constants::_pathRateData);
    links = LoadRecord<LinksData>(Constants::_pathLinksData);
    ads = LoadRecord<AdsData>(Constants::_pathAdsData);
    // These lines follow the one LoadRecord has already logged with the path; a missing links file
    // is reported by LoadRecord alone.
    if (!rate) Platform::LogError("Rate data is null");
    if (!ads) Platform::LogError("Ads data is null");
}

}  // namespace OrvaneGames

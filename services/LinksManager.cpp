// Target names to addresses, and the hand-over to the device's open-address facility.
#include "services/LinksManager.h"

#include <array>
#include <cctype>
#include <string_view>

#include "core/GameManager.h"
#include "core/InitData.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"

// Turns a target name into an address from the links record and passes it to the device. Named
// targets and full addresses meet in one private step, which refuses empty addresses and schemes
// outside a short list before anything leaves the app. On the web player both public routes return
// before doing any work. Failures are logged and the caller gets no result.
LinksManager* LinksManager::Instance = nullptr;

LinksManager::~LinksManager() {
    if (Instance == this) Instance = nullptr;
}

namespace {
bool IsIOS() { return Platform::Engine::Get().device().platform == Platform::RuntimePlatform::IPhonePlayer; }
bool IsWebPlayer() { return Platform::Engine::Get().device().platform == Platform::RuntimePlatform::WebGLPlayer; }

// Only browser and store addresses leave the app; anything else in the data (a local file, a script)
// is refused rather than handed to whatever the device registers for it.
bool HasOpenableScheme(std::string_view address) {
    constexpr std::array<std::string_view, 4> schemes{"https://", "http://", "market://", "itms-apps://"};
    for (auto scheme : schemes) {
        if (address.size() <= scheme.size()) continue;
        bool same = true;
        // The cast matters because tolower is undefined for negative char values, which non-ASCII
        // bytes can give.
        for (std::size_t i = 0; i < scheme.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(address[i])) == scheme[i];
        if (same) return true;
    }
    return false;
}
}  // namespace

// "url" and "urlOrvane" follow the running device, while names ending in Android or IOS give that
// store's address on any device. An empty optional means the name is unknown; a known name with an
// empty record field returns an empty string, which Open reports separately.
std::optional<std::string> LinksManager::AddressFor(const std::string& linkTarget,
                                                    const OrvaneGames::LinksData& links) {
    if (linkTarget == "url") return IsIOS() ? links.urlIOS : links.urlAndroid;
    if (linkTarget == "urlAndroid") return links.urlAndroid;
    if (linkTarget == "urlIOS") return links.urlIOS;
    if (linkTarget == "urlOrvane") return IsIOS() ? links.urlIOSOrvane : links.urlAndroidOrvane;
    if (linkTarget == "urlOrvaneAndroid") return links.urlAndroidOrvane;
    if (linkTarget == "urlOrvaneIOS") return links.urlIOSOrvane;
    if (linkTarget == "urlVisitVKGames") return links.urlVisitVKGames;
    if (linkTarget == "urlVisitOrvane") return links.urlVisitOrvane;
    if (linkTarget == "urlPrivacyPolicy") return links.urlPrivacyPolicy;
    return std::nullopt;
}

void LinksManager::OpenURL(const std::string& linkTarget) {
    if (IsWebPlayer()) return;
    // The game manager, its data and the links record may each be absent; any gap ends as a null
    // links pointer and a single log line.
    const OrvaneGames::InitData* initData = GameManager::Instance ? GameManager::Instance->InitDataObj() : nullptr;
    const OrvaneGames::LinksData* links = initData ? initData->Links() : nullptr;
    if (!links) {
        Platform::LogError("LinksManager: no links data; link \"" + linkTarget + "\" not opened");
        return;
    }
    const auto address = AddressFor(linkTarget, *links);
    if (!address) {
        // Target names are matched exactly; a misspelt one in the scene opens nothing.
        Platform::LogError("LinksManager: unknown link target \"" + linkTarget + "\"; nothing opened");
        return;
    }
    Open(*address, "link \"" + linkTarget + "\"");
}

// The address comes from the caller and needs no links record, but it still has to pass the scheme
// check in Open.
void LinksManager::OpenLink(const std::string& url) {
    if (IsWebPlayer()) return;
    Open(url, "address");
}

void LinksManager::Rate() { OpenURL("url"); }

void LinksManager::OpenLinkJSPlugin(const std::string&) {}

// The text in `what` is used only in log lines, to tell a named link from a direct address.
void LinksManager::Open(const std::string& address, const std::string& what) {
    if (address.empty()) {
        Platform::LogError("LinksManager: " + what + " has no address; nothing opened");
        return;
    }
    // Comes after the empty check so that a blank record field is logged as missing and not as a
    // wrong scheme.
    if (!HasOpenableScheme(address)) {
        Platform::LogError("LinksManager: " + what + " is not a web or store address (" + address + "); not opened");
        return;
    }
    Platform::Engine::Get().device().OpenURL(address);
}

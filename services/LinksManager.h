// Opens the app's outbound links (store pages, our pages, the social page, the privacy policy) by a
// short target name that the scene's controls pass, with addresses from the links settings record.
#pragma once

#include <optional>
#include <string>

#include "platform/Component.h"

namespace OrvaneGames {
struct LinksData;
}

class LinksManager : public Platform::Component {
public:
    ~LinksManager() override;
    static LinksManager* Instance;

    // Opens the address of a target name ("url", "urlOrvane", "urlPrivacyPolicy", ...).
    void OpenURL(const std::string& linkTarget);
    // Opens a full address as given.
    void OpenLink(const std::string& url);
    // The app's own store page for the running platform.
    void Rate();
    // The web player has no way to open links here.
    void OpenLinkJSPlugin(const std::string& url);

    // The address a target names on the running platform (possibly empty); none for an unknown target.
    static std::optional<std::string> AddressFor(const std::string& linkTarget, const OrvaneGames::LinksData& links);

protected:
    void Awake() override { Instance = this; }

private:
    static void Open(const std::string& address, const std::string& what);
};

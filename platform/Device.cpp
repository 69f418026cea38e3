// Device facilities, names of platforms and languages, the plugin bridge and the event sink.
#include "platform/Device.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/EnumNames.h"
#include "platform/Log.h"

namespace Platform {

namespace {
// Translates platforms and languages to names and back, and turns requests to the device into
// events. The name functions search the constant tables in either direction, and the locale
// function searches the two-letter codes. Device itself touches no hardware: it keeps a few flags
// and emits a kind with a detail, which EventSink hands to its listeners in the order they were
// added. PluginBridge stands apart from this and calls registered functions by class and method
// name.
constexpr EnumNameTable<SystemLanguage, 18> kLanguages{{
    {SystemLanguage::English, "English"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Unknown, "Unknown"},
}};
// ISO 639-1 codes of the known languages.
constexpr std::array<std::pair<std::string_view, SystemLanguage>, 17> kCodes{{
    {"en", SystemLanguage::English},
    {"de", SystemLanguage::German},
    {"ru", SystemLanguage::Russian},
    {"uk", SystemLanguage::Ukrainian},
    {"be", SystemLanguage::Belarusian},
    {"fr", SystemLanguage::French},
    {"it", SystemLanguage::Italian},
    {"es", SystemLanguage::Spanish},
    {"pt", SystemLanguage::Portuguese},
    {"tr", SystemLanguage::Turkish},
    {"ja", SystemLanguage::Japanese},
    {"zh", SystemLanguage::Chinese},
    {"ko", SystemLanguage::Korean},
    {"pl", SystemLanguage::Polish},
    {"nl", SystemLanguage::Dutch},
    {"sv", SystemLanguage::Swedish},
    {"ar", SystemLanguage::Arabic},
}};
constexpr EnumNameTable<RuntimePlatform, 4> kPlatforms{{
    {RuntimePlatform::Android, "android"},
    {RuntimePlatform::IPhonePlayer, "ios"},
    {RuntimePlatform::WebGLPlayer, "web"},
    {RuntimePlatform::Other, "other"},
}};
}  // namespace

std::string_view RuntimePlatformName(RuntimePlatform platform) { return EnumName(kPlatforms, platform, "other"); }

std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) { return EnumFromName(kPlatforms, name); }

std::string_view SystemLanguageName(SystemLanguage language) { return EnumName(kLanguages, language, "Unknown"); }

// Case does not matter, so "german" gives German. "Unknown" is a row of the table and parses to
// that value, while a name outside the table gives an empty optional.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
    return EnumFromName(kLanguages, name, NameMatch::IgnoreCase);
}

// Only the first two letters count, provided no third letter follows: "de_DE.UTF-8" and "DE" both
// give German, while "deu" and the one-letter "C" give Unknown.
SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    if (locale.size() < 2) return SystemLanguage::Unknown;
    // The casts to unsigned char are needed because tolower and isalpha are undefined for negative
    // values, which a plain char can hold.
    std::string code{static_cast<char>(std::tolower(static_cast<unsigned char>(locale[0]))),
                     static_cast<char>(std::tolower(static_cast<unsigned char>(locale[1])))};
    if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return SystemLanguage::Unknown;
    for (const auto& [c, l] : kCodes)
        if (c == code) return l;
    return SystemLanguage::Unknown;
}

// Without a listener for this kind nothing happens; the same holds for the other events below.
void Device::Vibrate() { events_.Emit("vibrate"); }

void Device::OpenURL(const std::string& address) { events_.Emit("open-url", address); }

void Device::Announce(const std::string& text) {
    if (!text.empty()) events_.Emit("announce", text);
}

void Device::SetInterfaceLanguage(const std::string& tag) {
    if (tag == interfaceLanguage_) return;
    // Stored before the event goes out, so a listener that asks for the interface language reads
    // the new tag. Tags are compared as text: "de" and "DE" count as a change.
    interfaceLanguage_ = tag;
    events_.Emit("language", tag);
}

void Device::Quit() {
    if (quitRequested_) return;
    // Set before the event, so a listener that calls Quit again returns at once and "quit" goes
    // out a single time. Nothing here takes the request back.
    quitRequested_ = true;
    events_.Emit("quit");
}

// Looks up the class, its static method and then the method of the returned object, and stops at
// the first one missing. The static method has already run by the time the last name is checked,
// so false does not mean that nothing was called.
bool PluginBridge::CallStaticThen(const std::string& className, const std::string& staticMethod,
                                  const std::string& method) {
    auto cls = classes_.find(className);
    if (cls == classes_.end()) {
        LogError("Plugin class not found: " + className);
        return false;
    }
    auto factory = cls->second.staticMethods.find(staticMethod);
    if (factory == cls->second.staticMethods.end()) {
        LogError("Plugin method not found: " + className + "." + staticMethod);
        return false;
    }
    // The object lives only until this function returns; a method that starts longer work has to
    // hold what it needs itself.
    Object object = factory->second();
    auto call = object.methods.find(method);
    if (call == object.methods.end()) {
        LogError("Plugin method not found: " + className + "#" + method);
        return false;
    }
    call->second();
    return true;
}

// Listeners run inside the call, before Emit returns. None of them may add a listener meanwhile,
// as the loop walks the vector itself and growth would invalidate it.
void EventSink::Emit(const std::string& kind, const std::string& detail) {
    for (const auto& l : listeners_) l(kind, detail);
}

}  // namespace Platform

// What the device offers: platform kind, language, version, vibration, screen sleep, links, quit.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class RuntimePlatform { Android, IPhonePlayer, WebGLPlayer, Other };

enum class SystemLanguage {
    English,
    German,
    Russian,
    Ukrainian,
    Belarusian,
    French,
    Italian,
    Spanish,
    Portuguese,
    Turkish,
    Japanese,
    Chinese,
    Korean,
    Polish,
    Dutch,
    Swedish,
    Arabic,
    Unknown
};

std::string_view RuntimePlatformName(RuntimePlatform platform);
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);  // android, ios, web, other
std::string_view SystemLanguageName(SystemLanguage language);
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);
// From a locale such as "de_DE.UTF-8"; Unknown when it names no known language.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

class EventSink;

class Device {
public:
    explicit Device(EventSink& events) : events_(events) {}

    RuntimePlatform platform = RuntimePlatform::Other;
    bool isMobile = false;
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string version = "1.0.0";
    // The player asked for less motion (the system setting, or a switch): the scene plays fades only.
    bool reducedMotion = false;

    void Vibrate();
    void KeepScreenAwake() { screenKeptAwake_ = true; }
    bool screenKeptAwake() const { return screenKeptAwake_; }
    void OpenURL(const std::string& address);
    // Text for assistive technology to read out (the web page's live region); "announce" to listeners.
    void Announce(const std::string& text);
    // The interface's language as a BCP 47 tag ("de"); "language" to listeners when it changes.
    void SetInterfaceLanguage(const std::string& tag);
    const std::string& interfaceLanguage() const { return interfaceLanguage_; }
    void Quit();
    bool quitRequested() const { return quitRequested_; }

private:
    EventSink& events_;
    bool screenKeptAwake_ = false;
    std::string interfaceLanguage_;
    bool quitRequested_ = false;
};

// Native plugins reached by class and method name, as a Java bridge would offer them.
class PluginBridge {
public:
    struct Object {
        std::map<std::string, std::function<void()>> methods;
    };
    struct Class {
        std::map<std::string, std::function<Object()>> staticMethods;
    };
    void RegisterClass(std::string name, Class cls) { classes_[std::move(name)] = std::move(cls); }
    // Calls Class.staticMethod() and then method() on the returned object.
    // False (and a log line) when the class or a method is missing.
    bool CallStaticThen(const std::string& className, const std::string& staticMethod, const std::string& method);

private:
    std::map<std::string, Class> classes_;
};

// Things the app did that a player would notice outside the picture: vibration, opened links,
// advert calls, quitting. The scripted driver prints them; tests read them.
class EventSink {
public:
    using Listener = std::function<void(const std::string& kind, const std::string& detail)>;
    void Emit(const std::string& kind, const std::string& detail = {});
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace Platform

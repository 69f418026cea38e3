// Language choice, localisation file loading and re-localisation of the registered agents.
#include "localization/LocalizationManager.h"

#include <algorithm>
#include <unordered_set>

#include "core/PrefsCenter.h"
#include "localization/LocalizationAgent.h"
#include "localization/LocalizationTextData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Scene.h"

using OrvaneGames::PrefsCenter;

// Picks the language, loads its file into localizedText and has the registered agents fetch their
// texts again. Start settles on a language and passes it to ChangeLanguage, which clears isReady,
// stores the choice, starts the load and calls ApplyLocalization. Where files can be read
// directly, the load ends inside that call; on Android and WebGL it runs on as a coroutine, so
// agents may be told to localise while isReady is still false. A load that runs to its end sets
// isReady even when it failed, and lookups then fall back to the keys.
LocalizationManager* LocalizationManager::Instance = nullptr;

namespace {

// Chooses between the two load paths: true means the coroutine, which finishes in some later
// frame, false means a blocking read.
bool ReadsThroughWebRequest(Platform::RuntimePlatform platform) {
    return platform == Platform::RuntimePlatform::Android || platform == Platform::RuntimePlatform::WebGLPlayer;
}

}  // namespace

LocalizationManager::~LocalizationManager() {
    // The comparison keeps a removed duplicate from clearing the pointer to the manager that
    // stays.
    if (Instance == this) Instance = nullptr;
}

Language LocalizationManager::LanguageForSystemLanguage(Platform::SystemLanguage systemLanguage) {
    return LanguageForDevice(systemLanguage);
}

std::string LocalizationManager::FileNameFor(Language language) {
    return "localizedText_" + std::string(LanguageName(language)) + ".json";
}

void LocalizationManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance != this) {
        Platform::LogError("A second LocalizationManager on \"" + gameObject().name +
                           "\" is removed; the first one stays");
        // Destroys the whole game object, so other components on the duplicate's object go with
        // it.
        Platform::Engine::Get().scene().Destroy(gameObject());
    }
    isReady = false;
}

void LocalizationManager::OnEnable() {
    // The flag is set only by OnDisable during a fetch, so an ordinary enable, the first one
    // included, loads nothing here.
    if (!webLoadInterrupted) return;
    webLoadInterrupted = false;
    // The argument is the very member that LoadLocalizedText assigns from it; a std::string
    // assigned to itself keeps its value.
    LoadLocalizedText(loadingFileName);
}

void LocalizationManager::OnDisable() {
    // Switching the object off ends the fetch; without a restart the agents would wait for ever.
    if (!isReady && webLoad != 0 && Platform::Engine::Get().routines().IsRunning(webLoad)) webLoadInterrupted = true;
}

void LocalizationManager::Start() {
    if (Instance != this) return;  // a duplicate on its way out
    currentLanguage = static_cast<Language>(PrefsCenter::Language());
    // DEFAULT in the preferences stands for "never chosen", so the device decides once and its
    // answer is stored.
    if (currentLanguage == Language::DEFAULT) {
        currentLanguage = LanguageForSystemLanguage(Platform::Engine::Get().device().systemLanguage);
        PrefsCenter::SetLanguage(static_cast<int>(currentLanguage));
    }
    // Only offered languages are accepted from storage or device. ENGLISH is the fallback without
    // being looked up itself, so it is also used when the list is empty.
    if (std::find(languageSequence.begin(), languageSequence.end(), currentLanguage) == languageSequence.end()) {
        currentLanguage = Language::ENGLISH;
        PrefsCenter::SetLanguage(static_cast<int>(currentLanguage));
    }
    ChangeLanguage(currentLanguage);
}

void LocalizationManager::ChangeLanguage(Language newLanguage) {
    if (!IsSpokenLanguage(newLanguage)) {
        // Storing such a value would read as "never chosen" (or as garbage) at the next start.
        Platform::LogError("LocalizationManager: " + std::to_string(static_cast<int>(newLanguage)) +
                           " is no language the app speaks; using ENGLISH");
        newLanguage = Language::ENGLISH;
    }
    // Set before the load because LoadLocalizationData derives the interface language tag from it,
    // and ApplyLocalization compares the agents against it.
    currentLanguage = newLanguage;
    // Must come before the load: a direct read sets isReady to true before it returns, and
    // clearing it afterwards would leave agents waiting.
    isReady = false;
    PrefsCenter::SetLanguage(static_cast<int>(currentLanguage));
    LoadLocalizedText(FileNameFor(currentLanguage));
    ApplyLocalization();
}

void LocalizationManager::NextLanguage() {
    if (languageSequence.empty()) {
        Platform::LogError("LocalizationManager: no languages are offered; the language stays");
        return;
    }
    std::size_t position = 0;
    for (std::size_t i = 0; i < languageSequence.size(); ++i)
        if (languageSequence[i] == currentLanguage) position = i;
    // Wraps at the end: with three languages, position 2 gives 3 < 3, which is false, so index 0
    // follows. A current language missing from the list counts as position 0.
    const std::size_t next = position + 1 < languageSequence.size() ? position + 1 : 0;
    ChangeLanguage(languageSequence[next]);
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName) {
    auto& engine = Platform::Engine::Get();
    // LoadLocalizationData only adds entries, so texts of the previous language would otherwise
    // survive and their keys would be logged as repeated.
    localizedText = {};
    loadingFileName = fileName;
    webLoadInterrupted = false;
    // Only the latest language may fill the table: a fetch still under way for an older one is dropped.
    if (webLoad != 0) {
        StopCoroutine(webLoad);
        webLoad = 0;
    }
    if (ReadsThroughWebRequest(engine.device().platform)) {
        webLoad = StartCoroutine(LoadLocalizedTextByWebRequest(fileName));
        return;
    }
    const std::string path = Platform::RawAssets::PathJoin(engine.rawAssets().folder(), fileName);
    if (engine.rawAssets().FileExists(path)) {
        if (auto text = engine.rawAssets().ReadAllText(path))
            LoadLocalizationData(*text);
        else
            Platform::LogError("Cannot read " + path + "; texts show their keys");
    } else {
        Platform::LogError("Cannot find file!");
    }
    // Reached after a failed read too; the table is then empty and each lookup returns its key.
    isReady = true;
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// to the caller's string could dangle after the first wait.
Platform::Routine LocalizationManager::LoadLocalizedTextByWebRequest(std::string fileName) {
    auto& engine = Platform::Engine::Get();
    auto request = engine.rawAssets().Get(Platform::RawAssets::PathJoin(engine.rawAssets().folder(), fileName));
    while (!request->isDone()) co_await Platform::NextFrame{};
    if (request->error().empty()) {
        LoadLocalizationData(request->text());
    } else {
        // Same outcome as a missing file on the other platforms: keys shown, the app plays on.
        Platform::LogError("Cannot read " + fileName + " through the web request (" + request->error() +
                           "); texts show their keys");
        isReady = true;
    }
    co_await Platform::NextFrame{};
}

// Adds the entries of one file to the table without clearing it first. Each return sets isReady,
// so a broken file cannot hold up the agents.
void LocalizationManager::LoadLocalizationData(const std::string& dataAsJson) {
    std::string error;
    const auto root = Platform::JsonObject::Parse(dataAsJson, &error);
    if (!root) {
        Platform::LogError(loadingFileName + " is unreadable (" + error + "); texts show their keys");
        isReady = true;
        return;
    }
    if (!root->Has("items")) {
        Platform::LogError(loadingFileName + " has no \"items\" list; texts show their keys");
        isReady = true;
        return;
    }
    LocalizationTextData data;
    data.FromJson(*root);
    std::unordered_set<std::string> repeated;
    std::string repeatedList;
    bool itemWithoutKey = false;
    for (auto& item : data.items) {
        // An empty key would give every agent without a key a text it never asked for.
        if (item.key.empty()) {
            itemWithoutKey = true;
            continue;
        }
        // Copies the value, so on a repeated key item.value is still intact for the move below.
        // With a=1, a=2, a=3 the table ends with a=3, and the log names "a" once.
        auto [it, added] = localizedText.try_emplace(item.key, item.value);
        if (added) continue;
        it->second = std::move(item.value);
        if (repeated.insert(item.key).second) repeatedList += (repeatedList.empty() ? "\"" : ", \"") + item.key + "\"";
    }
    if (itemWithoutKey) Platform::LogError(loadingFileName + " has items without a key; they are skipped");
    if (!repeated.empty())
        Platform::LogError(loadingFileName + " repeats the keys " + repeatedList + "; the later values are used");
    Platform::LogInfo("Data loaded, dictionary contains: " + std::to_string(localizedText.size()) + " entries");
    // Reached only when the file was parsed and has its list; after a failed load the device keeps
    // its earlier interface language.
    Platform::Engine::Get().device().SetInterfaceLanguage(std::string(LanguageTag(currentLanguage)));
    isReady = true;
}

void LocalizationManager::ApplyLocalization() {
    // Drops agents that are gone or being destroyed before the copy is taken, which also keeps the
    // pool from growing with dead entries.
    std::erase_if(localizationAgentsPool, [](const auto& agent) { return !agent || agent->destroyed(); });
    // A copy: re-localising may register agents that the loop must not see half-way.
    const auto agents = localizationAgentsPool;
    for (const auto& ref : agents) {
        LocalizationAgent* agent = ref.get();
        // The reference is tested again because localising one agent may remove a later one.
        // Agents already in this language are skipped; one that has never localised still reports
        // DEFAULT and is included.
        if (agent && agent->currentLanguage() != currentLanguage) agent->Localize();
    }
}

// Registering twice is harmless: the pool is searched first, so an agent appears once and is
// localised once per change.
void LocalizationManager::AddToAgentsPool(LocalizationAgent* newAgent) {
    if (!newAgent) return;
    const bool known = std::any_of(localizationAgentsPool.begin(), localizationAgentsPool.end(),
                                   [newAgent](const auto& ref) { return ref.get() == newAgent; });
    if (!known) localizationAgentsPool.emplace_back(newAgent);
}

std::string LocalizationManager::GetLocalizedTextValue(const std::string& key) const {
    const auto it = localizedText.find(key);
    return it == localizedText.end() ? key : it->second;
}

std::string LocalizationManager::PluralCategory(long long count) const {
    const std::string tag(LanguageTag(currentLanguage));
    // Rules are rebuilt only when the language tag differs from the cached one. The member is
    // mutable so that this const lookup can refresh it.
    if (!pluralRules || pluralRules->languageTag() != tag) pluralRules = std::make_unique<Platform::PluralRules>(tag);
    return pluralRules->Select(count);
}

// The count only selects the form; the number is not put into the text here. For "UI_PROGRESS" and
// category "few" the order is UI_PROGRESS_few, UI_PROGRESS_other, UI_PROGRESS, and last the key
// itself as text.
std::string LocalizationManager::GetLocalizedTextValue(const std::string& key, long long count) const {
    const std::string category = PluralCategory(count);
    if (const auto it = localizedText.find(key + "_" + category); it != localizedText.end()) return it->second;
    // "other" is every language's catch-all form.
    if (const auto it = localizedText.find(key + "_other"); it != localizedText.end()) return it->second;
    return GetLocalizedTextValue(key);
}

// Returns a reference into the map or to missingSprite, so a caller should copy it before either
// changes.
const std::string& LocalizationManager::GetLocalizedImageValue(const std::string& key) const {
    const auto it = localizedImages.find(key);
    return it == localizedImages.end() ? missingSprite : it->second;
}

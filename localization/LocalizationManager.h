// The language the app speaks: chosen at start from the stored choice or the device, read from its
// localisation file into a key-to-text table, and pushed to every registered LocalizationAgent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "localization/Language.h"
#include "platform/Component.h"
#include "platform/Device.h"
#include "platform/PluralRules.h"

class LocalizationAgent;

class LocalizationManager : public Platform::Component {
public:
    ~LocalizationManager() override;
    static LocalizationManager* Instance;

    // Overwritten before the first frame and by every ChangeLanguage.
    Language currentLanguage = Language::DEFAULT;
    // Set by the scene: the languages offered, in the order NextLanguage steps through them.
    std::vector<Language> languageSequence;
    // Registered agents; the scene owns them, so an entry reads as null once its agent is gone.
    std::vector<Platform::ComponentRef<LocalizationAgent>> localizationAgentsPool;
    std::unordered_map<std::string, std::string> localizedText;
    // Set by the scene: the picture given for an image key that has no entry.
    std::string missingSprite;
    // Nothing fills it yet; every image key therefore reads as missingSprite.
    std::unordered_map<std::string, std::string> localizedImages;

    bool GetIsReady() const { return isReady; }
    void ChangeLanguage(Language newLanguage);
    void NextLanguage();
    void LoadLocalizedText(const std::string& fileName);
    void LoadLocalizationData(const std::string& dataAsJson);
    void ApplyLocalization();
    void AddToAgentsPool(LocalizationAgent* newAgent);
    // The key itself when the table has no entry for it.
    std::string GetLocalizedTextValue(const std::string& key) const;
    // The form of a text with a number: the key followed by "_" and the count's plural category in the
    // current language ("UI_PROGRESS_few"); the "_other" form when the file lacks that one.
    std::string GetLocalizedTextValue(const std::string& key, long long count) const;
    std::string PluralCategory(long long count) const;
    const std::string& GetLocalizedImageValue(const std::string& key) const;

    // The app's language for a device language; ENGLISH for anything it does not speak.
    static Language LanguageForSystemLanguage(Platform::SystemLanguage systemLanguage);
    static std::string FileNameFor(Language language);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Platform::Routine LoadLocalizedTextByWebRequest(std::string fileName);

    bool isReady = false;
    // The plural rules of currentLanguage, made on the first count asked for in it.
    mutable std::unique_ptr<Platform::PluralRules> pluralRules;
    // The file of the load under way or last done, for the log lines.
    std::string loadingFileName;
    Platform::RoutineId webLoad = 0;
    // The object was switched off while its file was still being fetched; fetch it again when it returns.
    bool webLoadInterrupted = false;
};

// Keeps one label or image (or a text-less control's accessible label) of its scene object in the
// current language: registers with the
// LocalizationManager, fills the element on start, on every language change and whenever its key or a
// template value changes, and holds back while its object is hidden or the manager is still loading.
//
// The UI label or image is looked up when the agent is created, so add it (and set localizationType)
// before the agent, or build the object switched off; an element missing then is looked up again when
// the agent localises.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "localization/Language.h"
#include "localization/LocalizationType.h"
#include "platform/Component.h"

namespace Platform {
class UIText;
class UITextMeshLabel;
class UIImage;
}  // namespace Platform

class LocalizationAgent : public Platform::Component {
public:
    // Set by the scene.
    LocalizationType localizationType = LocalizationType::TEXT;
    // A localisation is owed and has not been started yet.
    bool needToLocalize = true;
    // The text last produced for a TEXT agent, templates applied.
    std::string localizedText;
    Platform::ComponentRef<Platform::UIText> textComponent;
    Platform::ComponentRef<Platform::UITextMeshLabel> textMPComponent;
    Platform::ComponentRef<Platform::UIImage> imageComponent;
    // Placeholder to value, in the order the placeholders were first set.
    std::vector<std::pair<std::string, std::string>> stringTemplate;

    const std::string& key() const { return _key; }
    void SetKey(const std::string& newKey);
    // A text that is no key (a player's own words): shown as it stands, in every language, without
    // templates. The next SetKey returns to looking keys up.
    void SetLiteralText(const std::string& text);
    bool isLiteral() const { return literal_; }
    // The language of the last localisation.
    Language currentLanguage() const { return _currentLanguage; }

    void SetTemplate(const std::string& newKey, const std::string& newValue);
    std::string ApplyTemplate(const std::string& inString) const;
    void Localize();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    struct WaitingMark;
    Platform::Routine LocalizeCoroutine();
    void FindElements();

    std::string _key;
    bool literal_ = false;
    Language _currentLanguage = Language::DEFAULT;
    // Routines waiting for the manager to finish a file; switching the object off ends them.
    int waitingRoutines = 0;
};

// Self-localising labels and images.
#include "localization/LocalizationAgent.h"

#include <algorithm>

#include "localization/LocalizationManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

// Counts a routine as waiting for the manager for as long as it waits, also when switching the
// object off ends it mid-wait (its frame is destroyed then, and this with it).
struct LocalizationAgent::WaitingMark {
    explicit WaitingMark(LocalizationAgent& owner) : agent(&owner) { ++owner.waitingRoutines; }
    ~WaitingMark() {
        if (LocalizationAgent* owner = agent.get()) --owner->waitingRoutines;
    }
    WaitingMark(const WaitingMark&) = delete;
    WaitingMark& operator=(const WaitingMark&) = delete;
    Platform::ComponentRef<LocalizationAgent> agent;
};

void LocalizationAgent::Awake() { FindElements(); }

void LocalizationAgent::FindElements() {
    switch (localizationType) {
        case LocalizationType::TEXT:
            textMPComponent = GetComponent<Platform::UITextMeshLabel>();
            if (!textMPComponent) textComponent = GetComponent<Platform::UIText>();
            break;
        case LocalizationType::IMAGE: imageComponent = GetComponent<Platform::UIImage>(); break;
        case LocalizationType::AUDIO: break;
    }
}

void LocalizationAgent::Start() {
    if (LocalizationManager::Instance)
        LocalizationManager::Instance->AddToAgentsPool(this);
    else
        Platform::LogError("LocalizationAgent on \"" + gameObject().name +
                           "\": there is no LocalizationManager; the key is shown as it stands");
    Localize();
}

void LocalizationAgent::Update() {
    if (needToLocalize) Localize();
}

void LocalizationAgent::OnDisable() {
    // A routine cut short while waiting has already cleared the flag; owe the work again so the agent
    // catches up when it is shown instead of keeping its old text.
    if (waitingRoutines > 0) needToLocalize = true;
}

void LocalizationAgent::SetKey(const std::string& newKey) {
    needToLocalize = true;
    _key = newKey;
    literal_ = false;
    Localize();
}

void LocalizationAgent::SetLiteralText(const std::string& text) {
    needToLocalize = true;
    _key = text;
    literal_ = true;
    Localize();
}

void LocalizationAgent::SetTemplate(const std::string& newKey, const std::string& newValue) {
    auto it = std::find_if(stringTemplate.begin(), stringTemplate.end(),
                           [&newKey](const auto& pair) { return pair.first == newKey; });
    if (it != stringTemplate.end())
        it->second = newValue;
    else
        stringTemplate.emplace_back(newKey, newValue);
    needToLocalize = true;
    Localize();
}

void LocalizationAgent::SetCount(const std::string& placeholder, long long count) {
    _count = count;
    SetTemplate(placeholder, std::to_string(count));
}

std::string LocalizationAgent::ApplyTemplate(const std::string& inString) const {
    std::string text = inString;
    for (const auto& [placeholder, value] : stringTemplate) {
        if (placeholder.empty()) continue;
        // Searching on past the inserted value: a value that holds its own placeholder must not loop.
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

void LocalizationAgent::Localize() {
    if (gameObject().activeInHierarchy()) {
        StartCoroutine(LocalizeCoroutine());
        needToLocalize = false;
    } else {
        needToLocalize = true;
    }
}

Platform::Routine LocalizationAgent::LocalizeCoroutine() {
    // Read now, before Localize clears it: a key or template change asked for this run, and it must
    // still take effect after a wait, even when the file being read is the agent's own language.
    const bool changeRequested = needToLocalize;
    if (LocalizationManager::Instance && !LocalizationManager::Instance->GetIsReady()) {
        WaitingMark mark(*this);
        while (LocalizationManager::Instance && !LocalizationManager::Instance->GetIsReady())
            co_await Platform::NextFrame{};
    }
    LocalizationManager* manager = LocalizationManager::Instance;
    if (manager && _currentLanguage == manager->currentLanguage && !needToLocalize && !changeRequested) co_return;
    if (manager) _currentLanguage = manager->currentLanguage;

    switch (localizationType) {
        case LocalizationType::TEXT: {
            // Without a manager the key reads as itself, as it does for a key the file lacks.
            std::string text = !manager || literal_ ? _key
                               : _count             ? manager->GetLocalizedTextValue(_key, *_count)
                                                    : manager->GetLocalizedTextValue(_key);
            if (!text.empty()) {
                if (!literal_) text = ApplyTemplate(text);
                if (!textMPComponent && !textComponent) FindElements();
                if (auto* label = textMPComponent.get())
                    label->text = text;
                else if (auto* plain = textComponent.get())
                    plain->text = text;
                else if (auto* mesh = GetComponent<Platform::TextMesh>())
                    mesh->text = text;
                else if (auto* field = GetComponent<Platform::UITextField>())
                    field->placeholder = text;  // what an empty field shows, and its spoken name
                else if (auto* button = GetComponent<Platform::UIButton>())
                    button->accessibleLabel = text;  // a control without text of its own: its spoken name
            }
            localizedText = std::move(text);
            break;
        }
        case LocalizationType::IMAGE:
            if (!imageComponent) FindElements();
            if (auto* image = imageComponent.get(); image && manager)
                image->sprite = manager->GetLocalizedImageValue(_key);
            break;
        case LocalizationType::AUDIO: break;
    }
}

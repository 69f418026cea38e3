// Puts the application's version into the about panel's text, through that text's localization agent.
#pragma once

#include "platform/Component.h"
#include "platform/GameObject.h"

class AboutHandler : public Platform::Component {
public:
    ~AboutHandler() override;

    static AboutHandler* Instance;

    // The about panel's version text; it carries a LocalizationAgent.
    Platform::GameObject* text1 = nullptr;

    // The token in the about text that the version replaces.
    static inline const char* const versionToken = "PARAM_VERSION";

protected:
    void Awake() override;
    void Start() override;
};

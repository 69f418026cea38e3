// About panel: the version reaches the text as a template value, so it survives every re-localisation.
#include "ui/AboutHandler.h"

#include "localization/LocalizationAgent.h"
#include "platform/Engine.h"
#include "platform/Log.h"

AboutHandler* AboutHandler::Instance = nullptr;

AboutHandler::~AboutHandler() {
    if (Instance == this) Instance = nullptr;
}

void AboutHandler::Awake() { Instance = this; }

void AboutHandler::Start() {
    LocalizationAgent* agent = text1 ? text1->GetComponent<LocalizationAgent>() : nullptr;
    if (!agent) {
        Platform::LogError("AboutHandler: the version text has no LocalizationAgent; the version is not shown.");
        return;
    }
    agent->SetTemplate(versionToken, Platform::Engine::Get().device().version);
}

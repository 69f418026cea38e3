// Any bytes as a localisation file: parsed by the localisation manager and shown through agents that
// ask for keys and fill a template value, as the game's labels do.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzScratch.h"
#include "localization/LocalizationAgent.h"
#include "localization/LocalizationManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty data folder: the manager's own file load fails quietly and the input is the text.
    static LumoraFuzz::ScratchEngine world("localization");
    Platform::Scene& scene = world.engine->scene();
    const std::string text(reinterpret_cast<const char*>(data), size);

    Platform::GameObject& root = scene.CreateObject("Localization", nullptr, false);
    auto& manager = root.AddComponent<LocalizationManager>();
    manager.languageSequence = {Language::ENGLISH, Language::RUSSIAN};
    root.SetActive(true);
    for (const char* key : {"ANSWER_PROMPT", "UI_LOCKED_other", "UI_ABOUT"}) {
        Platform::GameObject& label = scene.CreateObject(std::string("Label ") + key, &root, false);
        label.AddComponent<Platform::UITextMeshLabel>();
        auto& agent = label.AddComponent<LocalizationAgent>();
        agent.SetKey(key);
        agent.stringTemplate = {{"PARAM_COUNT", "7"}, {"PARAM_VERSION", "1.0.0"}};
        label.SetActive(true);
    }
    world.engine->Step(1.0f / 60.0f);
    manager.LoadLocalizationData(text);
    manager.ApplyLocalization();
    manager.NextLanguage();
    world.engine->Step(1.0f / 60.0f);
    scene.Destroy(root);
    world.engine->Step(1.0f / 60.0f);
    return 0;
}

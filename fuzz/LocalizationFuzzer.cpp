// Any bytes as a localisation file: parsed by the localisation manager and shown through agents that
// ask for keys and fill a template value, as the game's labels do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "localization/LocalizationAgent.h"
#include "localization/LocalizationManager.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

struct World {
    std::string folder;
    std::unique_ptr<Platform::Engine> engine;
    World() {
        // An empty data folder: the manager's own file load fails quietly and the input is the text.
        folder =
            std::filesystem::temp_directory_path().string() + "/lumora-fuzz-localization-" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
        Platform::Headless::Options options;
        options.dataFolder = folder;
        engine = Platform::Headless::CreateEngine(options);
        engine->log().SetCapture(false);
    }
    ~World() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    Platform::Scene& scene = world.engine->scene();
    const std::string text(reinterpret_cast<const char*>(data), size);

    Platform::GameObject& root = scene.CreateObject("Localization", nullptr, false);
    auto& manager = root.AddComponent<LocalizationManager>();
    manager.languageSequence = {Language::ENGLISH, Language::RUSSIAN};
    root.SetActive(true);
    for (const char* key : {"ANSWER_PROMPT", "UI_LOCKED", "UI_ABOUT"}) {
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

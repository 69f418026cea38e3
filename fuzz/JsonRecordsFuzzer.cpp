// Any bytes as each JSON file the game reads: the settings records, the ball catalogue, a state
// machine definition, and the scene's answer list and language sequence (through a data folder).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzScratch.h"
#include "app/SceneData.h"
#include "core/InitData.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Scene.h"
#include "platform/StateMachine.h"
#include "shop/BallCatalogueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static LumoraFuzz::ScratchEngine world("json", "Scene");
    const std::string text(reinterpret_cast<const char*>(data), size);
    OrvaneGames::RateData rate;
    OrvaneGames::LinksData links;
    OrvaneGames::AdsData ads;
    Platform::FromJson(text, rate);
    Platform::FromJson(text, links);
    Platform::FromJson(text, ads);
    OrvaneGames::LoadBallCatalogue(text);

    Platform::GameObject& object = world.engine->scene().CreateObject("Machine");
    auto& machine = object.AddComponent<Platform::StateMachine>();
    if (machine.LoadDefinition(text, world.engine->stateHooks())) {
        for (const auto& p : machine.parameters()) machine.SetTrigger(p.name);
        world.engine->Step(1.0f / 60.0f);
    }
    world.engine->scene().Destroy(object);
    world.engine->Step(1.0f / 60.0f);

    for (const char* name : {"/Scene/Answers.json", "/Scene/Languages.json"})
        std::ofstream(world.folder + name, std::ios::binary | std::ios::trunc) << text;
    const Lumora::App::SceneData scene(world.folder);
    scene.Answers();
    scene.LanguageSequence();
    return 0;
}

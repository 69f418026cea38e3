// The engine: the one place that holds the services a backend installs (store, resources, device,
// input, log, audio mixer, ads, random generator) and runs the frames of the one scene.
//
// One frame, always in this order:
//   time advances; finished raw-asset requests complete; input is latched and pointer events delivered;
//   Start for new components; rigid bodies integrate; Update in creation order; routines resume;
//   state machines advance and call their enter hooks; adverts and audio advance; end-of-frame destruction.
// The backend then draws and plays sound from the scene's data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/StateMachine.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace Platform {

class Rigidbody;
class SphereCollider;

struct Screen {
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
};

#ifndef LUMORA_BUILT_DATA
#define LUMORA_BUILT_DATA ""
#endif

struct EngineConfig {
    std::string dataFolder = "data";  // holds Resources/ and RawAssets/
    // What the build makes (the synthesised sounds), laid out like dataFolder and searched after it.
    std::string builtDataFolder = LUMORA_BUILT_DATA;
    std::string rawAssetsFolder;           // empty: dataFolder/RawAssets; on the web, an address
    std::unique_ptr<KeyValueStore> store;  // a MemoryStore when empty
    RuntimePlatform platform = RuntimePlatform::Other;
    bool isMobile = false;
    SystemLanguage systemLanguage = SystemLanguage::English;
    std::string version = "1.0.0";
    std::uint32_t seed = 1;
    Screen screen;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The engine that the backend installed; asserting when there is none.
    static Engine& Get();
    static bool Installed();

    Scene& scene() { return *scene_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Log& log() { return log_; }
    KeyValueStore& store() { return *store_; }
    Resources& resources() { return resources_; }
    RawAssets& rawAssets() { return rawAssets_; }
    Device& device() { return device_; }
    AdNetwork& ads() { return ads_; }
    AudioMixer& audioMixer() { return mixer_; }
    Random& random() { return random_; }
    PluginBridge& plugins() { return plugins_; }
    ComponentRegistry& components() { return components_; }
    StateHookRegistry& stateHooks() { return stateHooks_; }
    EventSink& events() { return events_; }
    Screen& screen() { return screen_; }
    RoutineScheduler& routines() { return routines_; }

    // One frame of `deltaTime` seconds.
    void Step(float deltaTime);

    // Objects that exist once per engine and are made on first use; dropped with the engine.
    template <class T>
    T& Lazy() {
        auto& slot = lazy_[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* FindLazy() {
        auto it = lazy_.find(std::type_index(typeid(T)));
        return it == lazy_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Bookkeeping called by the scene objects.
    void OnComponentAttached(Component& component);
    void OnComponentDestroyed(Component& component);

    // The scripted driver and backends read what the pointer last pressed.
    SphereCollider* PickCollider(Vector2 screen) const;

private:
    void DeliverPointer();
    void RunStarts();
    void RunUpdates();

    EventSink events_;
    Log log_;
    std::unique_ptr<KeyValueStore> store_;
    Resources resources_;
    RawAssets rawAssets_;
    Device device_;
    AdNetwork ads_;
    AudioMixer mixer_;
    Random random_;
    PluginBridge plugins_;
    ComponentRegistry components_;
    StateHookRegistry stateHooks_;
    Screen screen_;
    Time time_;
    Input input_;
    RoutineScheduler routines_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> lazy_;

    std::vector<Component*> components_ordered_;
    std::vector<Rigidbody*> bodies_;
    std::vector<StateMachine*> stateMachines_;
    std::vector<StateMachine*> advancedMachines_;  // in this frame's step
    std::vector<AudioSource*> audioSources_;
    std::vector<SphereCollider*> colliders_;
    std::vector<Input::PointerEvent> pointerEvents_;
    std::uint64_t nextCreationOrder_ = 1;
    bool listsDirty_ = false;
    ComponentRef<SphereCollider> pressed_;

    std::unique_ptr<Scene> scene_;
};

}  // namespace Platform

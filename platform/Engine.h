// The engine: the one place that holds the services a backend installs (store, resources, device,
// input, log, audio mixer, ads, random generator) and runs the frames of the one scene.
//
// One frame, always in this order:
//   time advances; finished raw-asset requests complete; input is latched and pointer events delivered;
//   Start for new components; rigid bodies integrate; Update in creation order; routines resume;
//   state machines advance and call their enter hooks; adverts and audio advance; end-of-frame destruction.
// The backend then draws and plays sound from the scene's data.
//
// This header only names the services: a file includes the header of each service it uses
// (platform/Time.h for time(), platform/Scene.h for scene() ...), and platform/EngineConfig.h to make
// an engine. So a change to one service rebuilds its users, not every user of the engine.
#pragma once

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace Platform {

class AdNetwork;
class AudioMixer;
class Component;
class ComponentRegistry;
class Device;
class EventSink;
class Input;
class KeyValueStore;
class Log;
class PluginBridge;
class Random;
class RawAssets;
class Resources;
class RoutineScheduler;
class Scene;
class SphereCollider;
class StateHookRegistry;
struct EngineConfig;
struct Screen;
struct Time;
struct Vector2;

class Engine {
public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // The engine that the backend installed; asserting when there is none.
    static Engine& Get();
    static bool Installed();

    Scene& scene();
    const Time& time() const;
    Input& input();
    Log& log();
    KeyValueStore& store();
    Resources& resources();
    RawAssets& rawAssets();
    Device& device();
    AdNetwork& ads();
    AudioMixer& audioMixer();
    Random& random();
    PluginBridge& plugins();
    ComponentRegistry& components();
    StateHookRegistry& stateHooks();
    EventSink& events();
    Screen& screen();
    RoutineScheduler& routines();

    // One frame of `deltaTime` seconds.
    void Step(float deltaTime);

    // Objects that exist once per engine and are made on first use; dropped with the engine.
    template <class T>
    T& Lazy() {
        std::shared_ptr<void>& slot = LazySlot(std::type_index(typeid(T)));
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    T* FindLazy() {
        return static_cast<T*>(FindLazySlot(std::type_index(typeid(T))));
    }

    // Bookkeeping called by the scene objects.
    void OnComponentAttached(Component& component);
    void OnComponentDestroyed(Component& component);

    // The scripted driver and backends read what the pointer last pressed.
    SphereCollider* PickCollider(Vector2 screen) const;

private:
    struct Parts;  // the services and the frame's lists, in platform/Engine.cpp

    std::shared_ptr<void>& LazySlot(std::type_index type);
    void* FindLazySlot(std::type_index type) const;
    void DeliverPointer();
    void RunStarts();
    void RunUpdates();

    std::unique_ptr<Parts> parts_;
};

}  // namespace Platform

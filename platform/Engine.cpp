// The engine's frame and its component bookkeeping.
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Ads.h"
#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/EngineConfig.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/StateMachine.h"
#include "platform/Store.h"
#include "platform/Time.h"

namespace Platform {

namespace {
// Owns the services and the scene and runs the game one frame at a time. All state sits in Parts,
// and the accessors hand out references into it. Components are entered in one list in creation
// order and, by type, in lists of bodies, state machines, audio sources and colliders; Step walks
// these in a fixed order, from input through updates to sound, and destroys at the end. The
// pointer below names the one engine that Get returns, from its constructor to the end of its
// destructor.
Engine* gInstalled = nullptr;

// Guarantees a store, so that the constructor and store() can dereference the pointer without a
// check.
std::unique_ptr<KeyValueStore> OrMemory(std::unique_ptr<KeyValueStore> store) {
    return store ? std::move(store) : std::make_unique<MemoryStore>();
}
}  // namespace

// In this order they are made, and in the reverse order they go.
struct Engine::Parts {
    // Moves only the store out of the config; the Engine constructor still reads other fields
    // afterwards.
    explicit Parts(EngineConfig& config)
        : store(OrMemory(std::move(config.store))),
          resources(config.dataFolder + "/Resources",
                    config.builtDataFolder.empty() ? std::string() : config.builtDataFolder + "/Resources", &log),
          rawAssets(config.rawAssetsFolder.empty() ? config.dataFolder + "/RawAssets" : config.rawAssetsFolder),
          device(events), ads(events), random(config.seed), screen(config.screen) {}

    // The events and the log have to stay above the resources, the device and the ads, which are
    // constructed with references or pointers to them.
    EventSink events;
    Log log;
    std::unique_ptr<KeyValueStore> store;
    Resources resources;
    RawAssets rawAssets;
    Device device;
    AdNetwork ads;
    AudioMixer mixer;
    Random random;
    PluginBridge plugins;
    ComponentRegistry components;
    StateHookRegistry stateHooks;
    Screen screen;
    Time time;
    Input input;
    RoutineScheduler routines;
    std::unordered_map<std::type_index, std::shared_ptr<void>> lazy;

    // Holds no ownership. A destroyed component leaves a null slot until the end of the step, so
    // each walk has to check for null.
    std::vector<Component*> componentsOrdered;
    std::vector<Rigidbody*> bodies;
    std::vector<StateMachine*> stateMachines;
    std::vector<StateMachine*> advancedMachines;  // in this frame's step
    std::vector<AudioSource*> audioSources;
    std::vector<SphereCollider*> colliders;
    std::vector<Input::PointerEvent> pointerEvents;
    std::uint64_t nextCreationOrder = 1;
    bool listsDirty = false;
    // A checked reference, since the collider can be deleted between the press and the release; it
    // then reads as null and the release goes nowhere.
    ComponentRef<SphereCollider> pressed;

    std::unique_ptr<Scene> scene;
};

Engine::Engine(EngineConfig config) : parts_(std::make_unique<Parts>(config)) {
    assert(!gInstalled && "one engine at a time");
    // Installed before the scene is made, so that code run from there on can already call Get.
    gInstalled = this;
    Parts& p = *parts_;
    p.device.platform = config.platform;
    p.device.isMobile = config.isMobile;
    p.device.systemLanguage = config.systemLanguage;
    p.device.version = config.version;
    p.scene = std::make_unique<Scene>();
    p.store->SetErrorSink([this](const std::string& line) { parts_->log.Error(line); });
}

Engine::~Engine() {
    // The scene goes first: its components may still reach the engine's services while they go.
    parts_->scene.reset();
    // Cleared after the scene, whose components may use these objects, and before the save, so
    // that what they write to the store while going is still kept.
    parts_->lazy.clear();
    parts_->store->Save();
    // The sink captures this engine and must not outlive it. It goes after Save, so that an error
    // in that last save can still be logged.
    parts_->store->SetErrorSink(nullptr);
    gInstalled = nullptr;
}

Engine& Engine::Get() {
    // The assert is gone in builds with NDEBUG, so callers that may run without an engine have to
    // ask Installed first.
    assert(gInstalled && "no engine installed");
    return *gInstalled;
}

bool Engine::Installed() { return gInstalled != nullptr; }

Scene& Engine::scene() { return *parts_->scene; }
const Time& Engine::time() const { return parts_->time; }
Input& Engine::input() { return parts_->input; }
Log& Engine::log() { return parts_->log; }
KeyValueStore& Engine::store() { return *parts_->store; }
Resources& Engine::resources() { return parts_->resources; }
RawAssets& Engine::rawAssets() { return parts_->rawAssets; }
Device& Engine::device() { return parts_->device; }
AdNetwork& Engine::ads() { return parts_->ads; }
AudioMixer& Engine::audioMixer() { return parts_->mixer; }
Random& Engine::random() { return parts_->random; }
PluginBridge& Engine::plugins() { return parts_->plugins; }
ComponentRegistry& Engine::components() { return parts_->components; }
StateHookRegistry& Engine::stateHooks() { return parts_->stateHooks; }
EventSink& Engine::events() { return parts_->events; }
Screen& Engine::screen() { return parts_->screen; }
RoutineScheduler& Engine::routines() { return parts_->routines; }

// Creates an empty slot when the type has none, for the caller to fill; FindLazySlot looks without
// creating.
std::shared_ptr<void>& Engine::LazySlot(std::type_index type) { return parts_->lazy[type]; }

void* Engine::FindLazySlot(std::type_index type) const {
    auto it = parts_->lazy.find(type);
    return it == parts_->lazy.end() ? nullptr : it->second.get();
}

void Engine::OnComponentAttached(Component& component) {
    Parts& p = *parts_;
    component.creationOrder_ = p.nextCreationOrder++;
    p.componentsOrdered.push_back(&component);
    // The casts also accept derived types, so a subclass of AudioSource is advanced like any other
    // source.
    if (auto* b = dynamic_cast<Rigidbody*>(&component)) p.bodies.push_back(b);
    if (auto* m = dynamic_cast<StateMachine*>(&component)) p.stateMachines.push_back(m);
    if (auto* a = dynamic_cast<AudioSource*>(&component)) p.audioSources.push_back(a);
    if (auto* c = dynamic_cast<SphereCollider*>(&component)) p.colliders.push_back(c);
}

// Has to be called while the component is still whole: once its destructor has reached the base
// class, the casts below would give null and its pointers would stay in the lists.
void Engine::OnComponentDestroyed(Component& component) {
    Parts& p = *parts_;
    p.routines.StopOwnedBy(&component);
    // The slot is emptied, not erased: erasing would shift the later entries under a walk by index
    // and make it skip one.
    for (auto& slot : p.componentsOrdered)
        if (slot == &component) slot = nullptr;
    std::erase(p.bodies, dynamic_cast<Rigidbody*>(&component));
    std::erase(p.stateMachines, dynamic_cast<StateMachine*>(&component));
    std::erase(p.audioSources, dynamic_cast<AudioSource*>(&component));
    std::erase(p.colliders, dynamic_cast<SphereCollider*>(&component));
    p.listsDirty = true;
}

// Of the active colliders under the point the one with the smallest z wins: -1 is picked over 0.
// At equal z the one attached first stays, as the comparison is strict.
SphereCollider* Engine::PickCollider(Vector2 screenPoint) const {
    const Parts& p = *parts_;
    const Camera* camera = p.scene->mainCamera();
    if (!camera) return nullptr;
    const Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    SphereCollider* best = nullptr;
    float bestDepth = 0.0f;
    for (SphereCollider* c : p.colliders) {
        if (!c->isActiveAndEnabled() || !c->ContainsOnScreenPlane(world)) continue;
        const float depth = c->transform().position().z;
        if (!best || depth < bestDepth) {
            best = c;
            bestDepth = depth;
        }
    }
    return best;
}

void Engine::DeliverPointer() {
    Parts& p = *parts_;
    auto deliver = [](GameObject& object, void (Component::*call)()) {
        // Index loop: a handler may add components to its own object.
        auto& list = object.components_;
        // The size is read on each turn, so a component that a handler adds to this object gets
        // the same call if it is active.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->isActiveAndEnabled()) (list[i].get()->*call)();
    };
    for (const auto& e : p.pointerEvents) {
        if (e.kind == Input::PointerEventKind::Down) {
            SphereCollider* hit = PickCollider(e.screen);
            // A press on empty space stores null, so the release that follows reaches no object.
            p.pressed = hit;
            if (hit) deliver(hit->gameObject(), &Component::OnPointerDown);
        } else if (SphereCollider* pressed = p.pressed.get()) {
            // Cleared before the handlers run, so no drag follows the release in this frame.
            p.pressed = nullptr;
            GameObject& object = pressed->gameObject();
            // The release goes to the object that was pressed, wherever the pointer is now. The
            // pick after it sees what this handler changed: a collider it disabled gets no button
            // call.
            deliver(object, &Component::OnPointerUp);
            if (PickCollider(e.screen) == pressed) deliver(object, &Component::OnPointerUpAsButton);
        }
    }
    if (p.input.pointerHeld()) {
        if (SphereCollider* pressed = p.pressed.get()) deliver(pressed->gameObject(), &Component::OnPointerDrag);
    }
}

void Engine::RunStarts() {
    Parts& p = *parts_;
    // The count is taken up front: a component added by a Start gets its own Start in the next
    // frame. Indices stay usable when such an addition makes the vector reallocate, unlike
    // iterators.
    const std::size_t count = p.componentsOrdered.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = p.componentsOrdered[i];
        if (c && !c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
            // Marked before the call, which also lets the component take part in this frame's
            // updates.
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates() {
    Parts& p = *parts_;
    const std::size_t count = p.componentsOrdered.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = p.componentsOrdered[i];
        // The started check holds back a component that was activated after the start pass; its
        // first Update comes after its Start, a frame later.
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

void Engine::Step(float deltaTime) {
    Parts& p = *parts_;
    p.time.deltaTime = deltaTime;
    // The first frame does not move the clock, so it runs at time 0: after three steps of 0.5 s
    // the time is 1.0. The passes below get the full deltaTime even then.
    if (p.time.frameCount > 0) p.time.time += static_cast<double>(deltaTime);
    p.time.timeSinceLevelLoad = p.time.time - p.scene->loadTime;
    ++p.time.frameCount;

    p.rawAssets.CompletePending();
    // Latch fills the list that DeliverPointer reads. Both come before the start pass, so a
    // component added by a pointer handler can start and update in this same frame.
    p.input.Latch(p.pointerEvents);
    DeliverPointer();
    RunStarts();
    // Bodies move before the updates, so Update sees this frame's positions.
    for (std::size_t i = 0; i < p.bodies.size(); ++i)
        if (p.bodies[i]->isActiveAndEnabled()) p.bodies[i]->Integrate(deltaTime);
    RunUpdates();
    // Routines resume after the updates and before the state machines, so a change they make to a
    // machine counts in this frame.
    p.routines.ResumeDue(p.time.time);
    p.advancedMachines.clear();
    for (std::size_t i = 0; i < p.stateMachines.size(); ++i) {
        if (!p.stateMachines[i]->isActiveAndEnabled()) continue;
        p.stateMachines[i]->Advance(deltaTime);
        // Remembered for the second pass. If machine 0 is off at its turn and machine 1 then
        // switches it on, it is absent here and gets its step of zero length below.
        p.advancedMachines.push_back(p.stateMachines[i]);
    }
    // A machine switched on this frame by another one's change of state (a panel that the menu shows)
    // takes its first step now: else its panel would be drawn for a frame as the scene left it, opaque.
    for (std::size_t i = 0; i < p.stateMachines.size(); ++i) {
        StateMachine* machine = p.stateMachines[i];
        if (machine->isActiveAndEnabled() &&
            std::find(p.advancedMachines.begin(), p.advancedMachines.end(), machine) == p.advancedMachines.end())
            machine->Advance(0.0f);
    }
    p.ads.Advance(deltaTime);
    // Runs after updates, routines and machines: a sound one of them starts now is already one
    // deltaTime old at the end of the step. A source on an inactive object keeps its time.
    for (std::size_t i = 0; i < p.audioSources.size(); ++i)
        if (p.audioSources[i]->isActiveAndEnabled()) p.audioSources[i]->Advance(deltaTime);
    // Destruction waits until the passes above are over, so the pointers they walk stay valid.
    p.scene->FlushDestroyed();
    if (p.listsDirty) {
        // The only place that compacts the list, at a point where no walk by index is under way.
        std::erase(p.componentsOrdered, nullptr);
        p.listsDirty = false;
    }
}

}  // namespace Platform

// The engine's frame and its component bookkeeping.
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/Physics.h"
#include "platform/Rendering.h"

namespace Platform {

namespace {
Engine* gInstalled = nullptr;

std::unique_ptr<KeyValueStore> OrMemory(std::unique_ptr<KeyValueStore> store) {
    return store ? std::move(store) : std::make_unique<MemoryStore>();
}
}  // namespace

Engine::Engine(EngineConfig config)
    : store_(OrMemory(std::move(config.store))),
      resources_(config.dataFolder + "/Resources",
                 config.builtDataFolder.empty() ? std::string() : config.builtDataFolder + "/Resources", &log_),
      rawAssets_(config.rawAssetsFolder.empty() ? config.dataFolder + "/RawAssets" : config.rawAssetsFolder),
      device_(events_), ads_(events_), random_(config.seed), screen_(config.screen) {
    assert(!gInstalled && "one engine at a time");
    gInstalled = this;
    device_.platform = config.platform;
    device_.isMobile = config.isMobile;
    device_.systemLanguage = config.systemLanguage;
    device_.version = config.version;
    scene_ = std::make_unique<Scene>();
    store_->SetErrorSink([this](const std::string& line) { log_.Error(line); });
}

Engine::~Engine() {
    // The scene goes first: its components may still reach the engine's services while they go.
    scene_.reset();
    lazy_.clear();
    store_->Save();
    store_->SetErrorSink(nullptr);
    gInstalled = nullptr;
}

Engine& Engine::Get() {
    assert(gInstalled && "no engine installed");
    return *gInstalled;
}

bool Engine::Installed() { return gInstalled != nullptr; }

void Engine::OnComponentAttached(Component& component) {
    component.creationOrder_ = nextCreationOrder_++;
    components_ordered_.push_back(&component);
    if (auto* b = dynamic_cast<Rigidbody*>(&component)) bodies_.push_back(b);
    if (auto* m = dynamic_cast<StateMachine*>(&component)) stateMachines_.push_back(m);
    if (auto* a = dynamic_cast<AudioSource*>(&component)) audioSources_.push_back(a);
    if (auto* c = dynamic_cast<SphereCollider*>(&component)) colliders_.push_back(c);
}

void Engine::OnComponentDestroyed(Component& component) {
    routines_.StopOwnedBy(&component);
    for (auto& p : components_ordered_)
        if (p == &component) p = nullptr;
    std::erase(bodies_, dynamic_cast<Rigidbody*>(&component));
    std::erase(stateMachines_, dynamic_cast<StateMachine*>(&component));
    std::erase(audioSources_, dynamic_cast<AudioSource*>(&component));
    std::erase(colliders_, dynamic_cast<SphereCollider*>(&component));
    listsDirty_ = true;
}

SphereCollider* Engine::PickCollider(Vector2 screenPoint) const {
    const Camera* camera = scene_->mainCamera();
    if (!camera) return nullptr;
    const Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    SphereCollider* best = nullptr;
    float bestDepth = 0.0f;
    for (SphereCollider* c : colliders_) {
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
    auto deliver = [](GameObject& object, void (Component::*call)()) {
        // Index loop: a handler may add components to its own object.
        auto& list = object.components_;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->isActiveAndEnabled()) (list[i].get()->*call)();
    };
    for (const auto& e : pointerEvents_) {
        if (e.kind == Input::PointerEventKind::Down) {
            SphereCollider* hit = PickCollider(e.screen);
            pressed_ = hit;
            if (hit) deliver(hit->gameObject(), &Component::OnPointerDown);
        } else if (SphereCollider* pressed = pressed_.get()) {
            pressed_ = nullptr;
            GameObject& object = pressed->gameObject();
            deliver(object, &Component::OnPointerUp);
            if (PickCollider(e.screen) == pressed) deliver(object, &Component::OnPointerUpAsButton);
        }
    }
    if (input_.pointerHeld()) {
        if (SphereCollider* pressed = pressed_.get()) deliver(pressed->gameObject(), &Component::OnPointerDrag);
    }
}

void Engine::RunStarts() {
    const std::size_t count = components_ordered_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_ordered_[i];
        if (c && !c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates() {
    const std::size_t count = components_ordered_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_ordered_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

void Engine::Step(float deltaTime) {
    time_.deltaTime = deltaTime;
    if (time_.frameCount > 0) time_.time += static_cast<double>(deltaTime);
    time_.timeSinceLevelLoad = time_.time - scene_->loadTime;
    ++time_.frameCount;

    rawAssets_.CompletePending();
    input_.Latch(pointerEvents_);
    DeliverPointer();
    RunStarts();
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->isActiveAndEnabled()) bodies_[i]->Integrate(deltaTime);
    RunUpdates();
    routines_.ResumeDue(time_.time);
    advancedMachines_.clear();
    for (std::size_t i = 0; i < stateMachines_.size(); ++i) {
        if (!stateMachines_[i]->isActiveAndEnabled()) continue;
        stateMachines_[i]->Advance(deltaTime);
        advancedMachines_.push_back(stateMachines_[i]);
    }
    // A machine switched on this frame by another one's change of state (a panel that the menu shows)
    // takes its first step now: else its panel would be drawn for a frame as the scene left it, opaque.
    for (std::size_t i = 0; i < stateMachines_.size(); ++i) {
        StateMachine* machine = stateMachines_[i];
        if (machine->isActiveAndEnabled() &&
            std::find(advancedMachines_.begin(), advancedMachines_.end(), machine) == advancedMachines_.end())
            machine->Advance(0.0f);
    }
    ads_.Advance(deltaTime);
    for (std::size_t i = 0; i < audioSources_.size(); ++i)
        if (audioSources_[i]->isActiveAndEnabled()) audioSources_[i]->Advance(deltaTime);
    scene_->FlushDestroyed();
    if (listsDirty_) {
        std::erase(components_ordered_, nullptr);
        listsDirty_ = false;
    }
}

}  // namespace Platform

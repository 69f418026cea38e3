// Shared fixture of the engine-layer tests: a fresh headless engine per test, fixed frames, and a
// component that writes its life-cycle and pointer calls into a journal.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace PlatformTest {

inline constexpr float kFrame = 1.0f / 60.0f;

using Journal = std::vector<std::string>;

// Writes "<label>:<call>" for every call it receives.
class Recorder : public Platform::Component {
public:
    Recorder() = default;
    Recorder(Journal* journal_, std::string label_) : journal(journal_), label(std::move(label_)) {}

    Journal* journal = nullptr;
    std::string label = "recorder";

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnPointerDown() override { Note("OnPointerDown"); }
    void OnPointerDrag() override { Note("OnPointerDrag"); }
    void OnPointerUp() override { Note("OnPointerUp"); }
    void OnPointerUpAsButton() override { Note("OnPointerUpAsButton"); }

private:
    void Note(const char* call) {
        if (journal) journal->push_back(label + ":" + call);
    }
};

// A component with no behaviour of its own, to own routines.
class Host : public Platform::Component {};

// A component whose calls are set by the test.
class Scripted : public Platform::Component {
public:
    std::function<void(Scripted&)> onAwake;
    std::function<void(Scripted&)> onStart;
    std::function<void(Scripted&)> onUpdate;
    std::function<void(Scripted&)> onDestroy;

protected:
    void Awake() override { Run(onAwake); }
    void Start() override { Run(onStart); }
    void Update() override { Run(onUpdate); }
    void OnDestroy() override { Run(onDestroy); }

private:
    void Run(const std::function<void(Scripted&)>& call) {
        if (call) call(*this);
    }
};

// The frame being run (0 before the first one).
inline std::uint64_t FrameNumber() { return Platform::Engine::Get().time().frameCount; }

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine = Platform::Headless::CreateEngine(MakeOptions());
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override { engine.reset(); }

    virtual Platform::Headless::Options MakeOptions() const {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        options.seed = 1;
        return options;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Step(kFrame);
    }
    Platform::Scene& scene() { return engine->scene(); }
    Platform::GameObject& Object(const std::string& name, Platform::GameObject* parent = nullptr, bool active = true) {
        return scene().CreateObject(name, parent, active);
    }
    // Entries written since `mark`, for checking one frame at a time.
    Journal Since(std::size_t mark) const { return Journal(journal.begin() + static_cast<long>(mark), journal.end()); }

    Journal journal;  // declared first so that it outlives the engine's components
    std::unique_ptr<Platform::Engine> engine;
};

}  // namespace PlatformTest

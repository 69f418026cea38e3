// Runs a parsed script against the scene, frame by frame, printing log lines and events in order.
#include "app/HeadlessDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <istream>
#include <ostream>

#include "app/DriverReports.h"
#include "app/DriverScript.h"
#include "app/SceneBuilder.h"
#include "platform/Engine.h"
#include "platform/Rendering.h"
#include "platform/UI.h"

namespace Lumora::App {

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class Runner {
public:
    Runner(Platform::Engine& engine, SceneHandles handles, std::ostream& out)
        : engine_(engine), handles_(handles), out_(out) {}

    // False once the app has ended.
    bool Run(const DriverCommand& c);

private:
    void Frames(int n, float dt) {
        for (int i = 0; i < n && !engine_.device().quitRequested(); ++i) engine_.Step(dt);
    }
    Platform::Vector2 BallOnScreen() const;
    void Click(const std::string& name);
    void Scroll(float position);

    Platform::Engine& engine_;
    SceneHandles handles_;
    std::ostream& out_;
    Platform::Vector3 resting_{0.0f, 0.0f, -1.0f};
};

Platform::Vector2 Runner::BallOnScreen() const {
    const Platform::Camera* camera = engine_.scene().mainCamera();
    if (!camera || !handles_.ball) return {engine_.screen().width * 0.5f, engine_.screen().height * 0.5f};
    const Platform::Vector3 p = camera->WorldToScreenPoint(handles_.ball->transform().position());
    return {p.x, p.y};
}

// "Card/Button" names a control below another object: the first part anywhere, the rest as children.
Platform::GameObject* FindControl(Platform::Scene& scene, const std::string& name) {
    const auto slash = name.find('/');
    Platform::GameObject* object = scene.Find(name.substr(0, slash), true);
    std::size_t at = slash;
    while (object && at != std::string::npos) {
        const auto next = name.find('/', at + 1);
        const std::string part = name.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        Platform::Transform* child = object->transform().Find(part);
        object = child ? &child->gameObject() : nullptr;
        at = next;
    }
    return object;
}

void Runner::Click(const std::string& name) {
    Platform::GameObject* object = FindControl(engine_.scene(), name);
    Platform::UIButton* button = object ? object->GetComponent<Platform::UIButton>() : nullptr;
    if (!button) {
        engine_.log().Error("click: no control is called \"" + name + "\"");
        return;
    }
    if (!button->isActiveAndEnabled() || !button->interactable) {
        engine_.log().Error("click: the control \"" + name + "\" is not on screen");
        return;
    }
    button->Click();
}

void Runner::Scroll(float position) {
    Platform::ScrollView* scroll = handles_.shopScroll;
    if (!scroll || !scroll->isActiveAndEnabled()) {
        engine_.log().Error("scroll: the shop is not on screen");
        return;
    }
    // A finger moving there over a sixth of a second, resting there a moment, then let go: the
    // carousel is released without speed and settles on the card nearest to P.
    constexpr int kSteps = 10;
    const float from = scroll->horizontalNormalizedPosition;
    scroll->BeginDrag();
    for (int i = 1; i <= kSteps + 2; ++i) {
        scroll->DragTo(from + (position - from) * static_cast<float>(std::min(i, kSteps)) / kSteps);
        Frames(1, kFrame);
    }
    scroll->EndDrag();
}

bool Runner::Run(const DriverCommand& c) {
    using K = DriverCommand::Kind;
    auto& input = engine_.input();
    switch (c.kind) {
        case K::Frames: Frames(c.count, c.values[0]); break;
        case K::Wait: Frames(static_cast<int>(std::ceil(c.values[0] / kFrame - 1e-4f)), kFrame); break;
        case K::Tap: {
            const auto at = BallOnScreen();
            input.QueuePointerDown(at);
            input.QueuePointerUp(at);
            break;
        }
        case K::Drag: {
            const auto at = BallOnScreen();
            input.QueuePointerDown(at);
            for (int i = 0; i < c.count && !engine_.device().quitRequested(); ++i) {
                input.QueuePointerMove(at, {c.values[0] / c.count, c.values[1] / c.count});
                Frames(1, kFrame);
            }
            input.QueuePointerUp(at);
            break;
        }
        case K::Accel:
            resting_ = {c.values[0], c.values[1], c.values[2]};
            input.SetAcceleration(resting_);
            break;
        case K::Shake: {
            const float jolt = 1.7f * std::sqrt(std::max(ShakeThreshold(), 0.0f));
            input.SetAcceleration({resting_.x + jolt, resting_.y, resting_.z});
            Frames(1, kFrame);
            input.SetAcceleration(resting_);
            break;
        }
        case K::Back: input.QueueKeyDown(Platform::KeyCode::Escape); break;
        case K::Click: Click(c.name); break;
        case K::Trigger:
            if (handles_.menuStateMachine) handles_.menuStateMachine->SetTrigger(c.name);
            break;
        case K::PrefSet: {
            auto& store = engine_.store();
            if (c.type == "int") store.SetInt(c.name, c.count);
            else if (c.type == "float") store.SetFloat(c.name, c.values[0]);
            else store.SetString(c.name, c.text);
            store.Save();
            break;
        }
        case K::PrintState: out_ << StateLine(handles_) << '\n'; break;
        case K::PrintPrefs: out_ << PrefsLines(engine_.store()); break;
        case K::PrintPanels: out_ << PanelsLine() << '\n'; break;
        case K::PrintAudio: out_ << AudioLine() << '\n'; break;
        case K::PrintShop: out_ << ShopLines(); break;
        case K::Scroll: Scroll(c.values[0]); break;
        case K::Quit: return false;
    }
    out_.flush();
    return !engine_.device().quitRequested();
}

}  // namespace

std::string DefaultStorePath() {
    namespace fs = std::filesystem;
    fs::path folder;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        folder = fs::path(xdg) / "lumora";
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = fs::path(home) / ".local" / "share" / "lumora";
    else
        folder = fs::temp_directory_path() / "lumora";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return (folder / "store.db").string();
}

int RunDriver(const DriverOptions& options, std::istream& scriptIn, std::ostream& out) {
    const ParsedScript script = ParseScript(scriptIn);
    if (script.error) {
        out << "error: " << *script.error << '\n';
        return 2;
    }
    std::string error;
    auto engine = Platform::Headless::CreateEngine(options.engine, &error);
    if (!engine) {
        out << "error: cannot open the store " << options.engine.storePath << ": " << error << '\n';
        return 1;
    }
    engine->log().SetCapture(options.keepLogCapture);
    engine->log().AddListener([&out](Platform::LogLevel level, const std::string& text) {
        out << (level == Platform::LogLevel::Error ? "error: " : "info: ") << text << '\n';
    });
    engine->events().AddListener([&out](const std::string& kind, const std::string& detail) {
        out << "event " << kind;
        if (!detail.empty()) out << ' ' << detail;
        out << '\n';
    });
    SceneHandles handles = BuildScene(*engine, options.engine.dataFolder);
    if (handles.menuStateMachine) {
        handles.menuStateMachine->onTriggerSet.push_back([&out](const std::string& name) { out << "event trigger " << name << '\n'; });
        handles.menuStateMachine->onStateEnter.push_back([&out](const std::string& name) { out << "event enter " << name << '\n'; });
    }
    Runner runner(*engine, handles, out);
    for (const auto& command : script.commands)
        if (!runner.Run(command)) break;
    engine.reset();
    out.flush();
    return 0;
}

}  // namespace Lumora::App

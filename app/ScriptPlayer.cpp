// Driver commands against the live scene.
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "app/ControlLookup.h"
#include "app/DriverReports.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/StateMachine.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/backends/render/KeyboardFocus.h"

namespace Lumora::App {

namespace {
// Plays a list of driver commands against the running scene, frame by frame. BeforeFrame first
// lets Continue carry on the command under way; once that is complete, it hands the following
// commands to Start until one needs a frame. Start finishes instant commands on the spot, and for
// longer ones stores a phase and its counters, which Continue then works through. A failed command
// has its line number recorded and the script goes on, and ReportResult turns those numbers into
// the final result.
constexpr float kFrame = kScriptFrameTime;
// A scripted carousel swipe: a sixth of a second of movement, then a short rest before letting go,
// so that it is released without speed and settles on the card nearest to the target.
constexpr int kScrollMoveFrames = 10;
constexpr int kScrollRestFrames = 2;
}  // namespace

// Without a main camera or a ball this falls back to the middle of the screen, (540, 960) on a
// 1080 by 1920 one, so tap and drag still have a point to press.
Platform::Vector2 ScriptPlayer::BallOnScreen(Platform::Engine& engine) const {
    const Platform::Camera* camera = engine.scene().mainCamera();
    if (!camera || !handles_.ball) return {engine.screen().width * 0.5f, engine.screen().height * 0.5f};
    const Platform::Vector3 p = camera->WorldToScreenPoint(handles_.ball->transform().position());
    return {p.x, p.y};
}

// Returns true only when the command needs frames; BeforeFrame then calls Continue at once to
// prepare the first. Relies on BeforeFrame having set remaining_ to 0, which the shake phase
// counts from.
bool ScriptPlayer::Start(Platform::Engine& engine, const DriverCommand& c) {
    using K = DriverCommand::Kind;
    auto& input = engine.input();
    switch (c.kind) {
        case K::Frames:
            phase_ = Phase::Frames;
            remaining_ = c.count;
            frameTime_ = c.values[0];
            // A count of zero asks for no frame, so the script moves straight on to the next
            // command.
            return remaining_ > 0;
        case K::Wait:
            phase_ = Phase::Frames;
            remaining_ = c.count;
            frameTime_ = kFrame;
            return remaining_ > 0;
        case K::Tap: {
            const auto at = BallOnScreen(engine);
            // Press and release are queued together, with no frame between them.
            input.QueuePointerDown(at);
            input.QueuePointerUp(at);
            return false;
        }
        case K::Drag:
            phase_ = Phase::Drag;
            remaining_ = c.count;
            dragAt_ = BallOnScreen(engine);
            // The whole distance is split evenly: 120 across in 10 frames gives 12 a frame.
            dragPerFrame_ = {c.values[0] / c.count, c.values[1] / c.count};
            frameTime_ = kFrame;
            input.QueuePointerDown(dragAt_);
            return true;
        case K::Accel:
            // Kept as well as applied, because a shake adds its jolt to this value and goes back
            // to it afterwards.
            resting_ = {c.values[0], c.values[1], c.values[2]};
            input.SetAcceleration(resting_);
            return false;
        case K::Shake: {
            // The jolt grows with the root of the threshold: 4 gives 1.7 * 2 = 3.4. The max keeps
            // a negative threshold from reaching the square root, which would yield NaN.
            const float jolt = 1.7f * std::sqrt(std::max(ShakeThreshold(), 0.0f));
            input.SetAcceleration({resting_.x + jolt, resting_.y, resting_.z});
            phase_ = Phase::Shake;
            frameTime_ = kFrame;
            return true;
        }
        case K::Back: input.QueueKeyDown(Platform::KeyCode::Escape); return false;
        case K::Click:
            // ClickControl is given the line prefix, so only the line number is recorded here
            // instead of going through Fail.
            if (!ClickControl(engine, c.name, LinePrefix(c))) failedLines_.push_back(c.line);
            return false;
        case K::Trigger: {
            Platform::StateMachine* menu = handles_.menuStateMachine;
            bool known = false;
            // A missing menu leaves known false, so the failure branch returns before menu is
            // dereferenced below. The kind must match too: a parameter of the right name that is
            // no trigger is refused.
            if (menu)
                for (const auto& p : menu->parameters())
                    known = known || (p.name == c.name && p.kind == Platform::ParameterKind::Trigger);
            if (!known) {
                Fail(engine, c, "trigger: the menu has no trigger \"" + c.name + "\"");
                return false;
            }
            menu->SetTrigger(c.name);
            return false;
        }
        case K::PrefSet: {
            auto& store = engine.store();
            // The type picks which field of the command holds the value: count, the first of
            // values, or text. Anything but int and float is stored as a string.
            if (c.type == "int")
                store.SetInt(c.name, c.count);
            else if (c.type == "float")
                store.SetFloat(c.name, c.values[0]);
            else
                store.SetString(c.name, c.text);
            store.Save();
            return false;
        }
        case K::PrintState: out_ << StateLine(handles_) << '\n'; return false;
        case K::PrintPrefs: out_ << PrefsLines(engine.store()); return false;
        case K::PrintPanels: out_ << PanelsLine(handles_) << '\n'; return false;
        case K::PrintAudio: out_ << AudioLine() << '\n'; return false;
        case K::PrintShop: out_ << ShopLines(); return false;
        case K::PrintControls: out_ << ControlsLines(engine); return false;
        case K::PrintHistory: out_ << HistoryLines(); return false;
        case K::PrintOwn: out_ << OwnAnswersLines(); return false;
        case K::Type:
            if (!Platform::Render::KeyboardFocus::Of(engine).Text(engine, c.text))
                Fail(engine, c, "type: no text field is being edited (click one, or Tab to it)");
            return false;
        case K::Key: {
            const auto key = static_cast<Platform::KeyCode>(c.count);
            auto& focus = Platform::Render::KeyboardFocus::Of(engine);
            // In a field being edited, S and Space are letters: the window sends them again as text.
            if ((key == Platform::KeyCode::S || key == Platform::KeyCode::Space) &&
                Platform::Render::KeyboardFocus::EditingField(engine.scene())) {
                // The key goes to the focus before its letter, and the early return keeps it from
                // the game, so typing an s does not shake.
                focus.Key(engine, key);
                focus.Text(engine, key == Platform::KeyCode::S ? "s" : " ");
                return false;
            }
            // S is the window's shake key: the same jolt as `shake`.
            if (key == Platform::KeyCode::S) {
                input.QueueKeyDown(key);
                DriverCommand shake = c;
                shake.kind = K::Shake;
                // The copy keeps the line number and changes only the kind, so the shake phase is
                // set up in one place. Its true result must be passed on, or the jolt would get no
                // frame of its own.
                return Start(engine, shake);
            }
            // As a backend routes a key: the focus first, the game what the focus leaves.
            if (!focus.Key(engine, key)) input.QueueKeyDown(key);
            return false;
        }
        case K::Scroll: {
            Platform::ScrollView* scroll = handles_.shopScroll;
            if (!scroll || !scroll->isActiveAndEnabled()) {
                Fail(engine, c, "scroll: the shop is not on screen");
                return false;
            }
            phase_ = Phase::Scroll;
            step_ = 0;
            // The swipe starts from wherever the shop stands now, so the first step does not jump.
            scrollFrom_ = scroll->horizontalNormalizedPosition;
            scrollTo_ = c.values[0];
            frameTime_ = kFrame;
            scroll->BeginDrag();
            return true;
        }
        case K::Quit: ended_ = true; return false;
    }
    return false;
}

// Prepares the next frame of a command under way; false when the command is complete.
bool ScriptPlayer::Continue(Platform::Engine& engine) {
    auto& input = engine.input();
    switch (phase_) {
        case Phase::Idle: return false;
        case Phase::Frames:
            // Tested before counting down, so a count of 3 gives exactly three frames; the fourth
            // call ends the command.
            if (remaining_-- > 0) return true;
            break;
        case Phase::Drag:
            if (remaining_-- > 0) {
                input.QueuePointerMove(dragAt_, dragPerFrame_);
                return true;
            }
            // The release is queued after the last move, in the call that ends the command, so it
            // comes before any input of the next one.
            input.QueuePointerUp(dragAt_);
            break;
        case Phase::Shake:
            // True only on the first call, when remaining_ is 0; it then becomes -1. The jolt
            // therefore lasts one frame, and the second call restores the resting acceleration.
            if (remaining_-- == 0) return true;
            input.SetAcceleration(resting_);
            break;
        case Phase::Scroll: {
            Platform::ScrollView* scroll = handles_.shopScroll;
            if (scroll && step_ < kScrollMoveFrames + kScrollRestFrames) {
                ++step_;
                // Capped at 1 for the rest frames. From 0 to 0.5, step 3 drags to 0.15, and steps
                // 10 to 12 all hold 0.5.
                const float t = static_cast<float>(std::min(step_, kScrollMoveFrames)) / kScrollMoveFrames;
                scroll->DragTo(scrollFrom_ + (scrollTo_ - scrollFrom_) * t);
                return true;
            }
            if (scroll) scroll->EndDrag();
            break;
        }
    }
    // Reached by each finished phase, so the next BeforeFrame does not repeat a release or a
    // reset.
    phase_ = Phase::Idle;
    return false;
}

std::string ScriptPlayer::LinePrefix(const DriverCommand& c) { return "line " + std::to_string(c.line) + ": "; }

void ScriptPlayer::Fail(Platform::Engine& engine, const DriverCommand& c, const std::string& reason) {
    engine.log().Error(LinePrefix(c) + reason);
    failedLines_.push_back(c.line);
}

int ScriptPlayer::ReportResult(std::ostream& out) const {
    if (failedLines_.empty()) return 0;
    out << "error: the script failed at line" << (failedLines_.size() > 1 ? "s" : "");
    for (std::size_t i = 0; i < failedLines_.size(); ++i) out << (i ? ", " : " ") << failedLines_[i];
    out << '\n';
    return 1;
}

// True means a frame is to be run; false means the script is over or the device has been asked to
// quit.
bool ScriptPlayer::BeforeFrame(Platform::Engine& engine) {
    if (ended_ || engine.device().quitRequested()) return false;
    // As a window does before each frame: the focus follows the screen the last frame left.
    Platform::Render::KeyboardFocus::Of(engine).Sync(engine);
    if (Continue(engine)) return true;
    // Instant commands run back to back within one call. A print straight after a tap therefore
    // reports the scene before any frame has followed that tap; a wait between them changes that.
    while (next_ < commands_.size()) {
        const DriverCommand& c = commands_[next_++];
        // Clears what the last command left, such as the -1 after a shake, which would otherwise
        // end the next shake before its frame.
        remaining_ = 0;
        const bool needsFrames = Start(engine, c);
        // Flushed after each command, so printed lines are out before the next frame or command.
        out_.flush();
        if (ended_ || engine.device().quitRequested()) return false;
        if (needsFrames && Continue(engine)) return true;
    }
    // Later calls now stop at the first check, without touching the focus.
    ended_ = true;
    return false;
}

}  // namespace Lumora::App

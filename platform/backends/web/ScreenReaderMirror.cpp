// The hidden DOM mirror of the interface, and the page's key routing into the game.
#include "platform/backends/web/ScreenReaderMirror.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/UI.h"
#include "platform/backends/render/CanvasFit.h"
#include "platform/backends/render/KeyboardFocus.h"

namespace {

Platform::Web::ScreenReaderMirror* mirror = nullptr;

// The page's side. Controls come as lines "id<TAB>state<TAB>focus<TAB>label", state being "-", "on" or
// "off", focus "*" for the control that has the game's focus and "-" for the others; a text field as
// "id<TAB>field<TAB>label<TAB>left<TAB>top<TAB>width<TAB>height<TAB>value", its box in fractions of the
// canvas from the top left. Buttons are kept by id and reused, so that one keeps the browser's focus
// while the screen stays. A field is a real input placed over the field the canvas draws, so that a tap
// opens the phone's keyboard and input methods, autocorrect and screen readers work; what it holds is
// sent whole to the game, which draws it.
// Tab walks the canvas and the buttons; Enter and Space on a mirrored button are the browser's own (the
// button clicks); anywhere else, and for the arrows everywhere, keys go to the game.
// clang-format off
EM_JS(void, lumora_mirror_install, (), {
    const list = document.getElementById("lumora-controls");
    const live = document.getElementById("lumora-announce");
    if (!list || !live) return;
    Module["lumoraMirror"] = {list: list, live: live};
    list.addEventListener("click", function(e) {
        const b = e.target.closest("button");
        if (b) _lumora_mirror_press(Number(b.dataset.id));
    });
    // A tap or click into the field starts editing without the keyboard's focus ring, as a press on
    // the canvas would; from the keyboard the field takes the focus and its ring.
    list.addEventListener("pointerdown", function(e) {
        if (e.target.tagName === "INPUT") e.target.dataset.pressed = "1";
    });
    list.addEventListener("focusin", function(e) {
        const b = e.target.closest("button, input");
        if (!b) return;
        if (b.tagName === "INPUT" && b.dataset.pressed) _lumora_mirror_edit(Number(b.dataset.id));
        else _lumora_mirror_focus(Number(b.dataset.id));
        delete b.dataset.pressed;
    });
    // The input's value and caret (as a UTF-8 offset) go to the game's field whole when it changes; a
    // caret moved alone goes alone, so that a key let go after the game emptied the field (Enter) does
    // not bring the old text back.
    const caretOf = function(input) {
        return new TextEncoder().encode(input.value.slice(0, input.selectionStart || 0)).length;
    };
    const sendField = function(input) {
        input.dataset.sent = input.value;
        const size = lengthBytesUTF8(input.value) + 1;
        const text = _malloc(size);
        stringToUTF8(input.value, text, size);
        _lumora_mirror_text(Number(input.dataset.id), text, caretOf(input));
        _free(text);
    };
    const sendCaret = function(e) {
        if (e.target.tagName === "INPUT" && e.target.value === e.target.dataset.sent)
            _lumora_mirror_caret(Number(e.target.dataset.id), caretOf(e.target));
    };
    list.addEventListener("input", function(e) { if (e.target.tagName === "INPUT") sendField(e.target); });
    list.addEventListener("keyup", sendCaret);
    list.addEventListener("select", sendCaret);
    list.addEventListener("click", sendCaret);
    // Keys typed into the field are the field's: the page stops the window's own handlers first (the
    // game's keys below would take Space and the arrows), then hands Enter and Escape here. An input
    // method's Enter that ends a composition is its own.
    Module["lumoraFieldKey"] = function(e, input) {
        if (e.isComposing || e.keyCode === 229) return;
        if (e.key === "Enter") {
            e.preventDefault();
            sendField(input);
            _lumora_page_key(3);
        } else if (e.key === "Escape") {
            // Leaves the field, and only the field: the panel stays.
            e.preventDefault();
            Module["canvas"].focus();
        }
    };
    // Leaving the mirror (back to the canvas) leaves the game without a focused control: Space asks. A
    // focus lost to nothing (its button removed with its screen) is not a choice of the player's: the
    // game keeps it, so that going back to that screen hands it back to the control that had it.
    list.addEventListener("focusout", function(e) {
        // The browser's focus leaving the input ends the editing, wherever it goes.
        if (e.target.tagName === "INPUT") _lumora_mirror_leave(Number(e.target.dataset.id));
        if (e.relatedTarget && !list.contains(e.relatedTarget)) _lumora_mirror_focus(0);
    });
    // Escape is the web input's own back key.
    const codes = {" ": 2, "Enter": 3, "Tab": 4, "ArrowLeft": 6, "ArrowRight": 7};
    window.addEventListener("keydown", function(e) {
        if (!(e.key in codes)) return;
        // The page walks Tab itself: the canvas, then the mirrored controls in the game's reading order,
        // and round again.
        if (e.key === "Tab") {
            e.preventDefault();
            const stops = [Module["canvas"]].concat(Array.from(list.querySelectorAll("button, input")));
            const at = stops.indexOf(document.activeElement);
            const next = at < 0 ? (e.shiftKey ? stops.length - 1 : Math.min(1, stops.length - 1))
                                : (at + (e.shiftKey ? -1 : 1) + stops.length) % stops.length;
            stops[next].focus();
            return;
        }
        const onMirror = list.contains(document.activeElement);
        if (onMirror && (e.key === "Enter" || e.key === " ")) return;
        if (e.repeat && e.key !== "ArrowLeft" && e.key !== "ArrowRight") return;
        if (_lumora_page_key(codes[e.key])) e.preventDefault();
    });
});

// The update waits for a task of its own, which also lays out what it changed: inside the frame's
// task, the browser would lay the page out again between the game's step and the picture.
EM_JS(void, lumora_mirror_update, (const char* text), {
    const m = Module["lumoraMirror"];
    if (!m) return;
    const pending = m.pending === undefined;
    m.pending = UTF8ToString(text);
    if (pending) setTimeout(function() { Module["lumoraMirrorApply"](); }, 0);
});

EM_JS(void, lumora_mirror_install_apply, (), {
    Module["lumoraMirrorApply"] = function() {
        const m = Module["lumoraMirror"];
        const text = m.pending;
        m.pending = undefined;
        const lines = text.split("\n").filter(function(l) { return l.length > 0; });
        const old = new Map();
        for (const b of Array.from(m.list.children)) old.set(b.dataset.id, b);
        const keep = [];
        let marked = null;
        for (const line of lines) {
            const parts = line.split("\t");
            const field = parts[1] === "field";
            let b = old.get(parts[0]);
            if (b && (b.tagName === "INPUT") !== field) b = undefined;
            if (!b && field) {
                b = document.createElement("input");
                b.type = "text";
                b.setAttribute("enterkeyhint", "done");
                b.autocomplete = "off";
                b.dataset.id = parts[0];
            } else if (!b) {
                b = document.createElement("button");
                b.type = "button";
                b.dataset.id = parts[0];
            }
            old.delete(parts[0]);
            if (field) {
                if (b.getAttribute("aria-label") !== parts[2]) b.setAttribute("aria-label", parts[2]);
                const box = ["left", "top", "width", "height"];
                box.forEach(function(side, i) {
                    const v = (Number(parts[3 + i]) * 100).toFixed(3) + "%";
                    if (b.style[side] !== v) b.style[side] = v;
                });
                // The game changed the text itself (emptied it after Add): the input follows. What the
                // input sent itself is left alone, so typing and compositions are never disturbed.
                const value = parts.slice(7).join("\t");
                if (b.dataset.sent !== value) {
                    b.value = value;
                    b.dataset.sent = value;
                }
            } else {
                if (b.textContent !== parts[3]) b.textContent = parts[3];
                if (parts[2] === "*") marked = b;
                if (parts[1] === "-") b.removeAttribute("aria-pressed");
                else b.setAttribute("aria-pressed", parts[1] === "on" ? "true" : "false");
            }
            keep.push(b);
        }
        const hadFocus = m.list.contains(document.activeElement);
        for (const b of old.values()) b.remove();
        keep.forEach(function(b, i) { if (m.list.children[i] !== b) m.list.insertBefore(b, m.list.children[i] || null); });
        // The screen that held the focus has gone: the control the game moved its focus to (the new
        // screen's safe action, or on going back the one that opened the screen left) takes it, else the
        // first; also when a moment without controls (a panel on its way in) lies between them and the
        // focus fell to the page.
        const gone = !m.list.contains(document.activeElement);
        if (hadFocus && gone) m.focusOwed = true;
        if (m.focusOwed && keep.length > 0) {
            m.focusOwed = false;
            const lost = !document.activeElement || document.activeElement === document.body;
            if (gone && (lost || hadFocus)) (marked || keep[0]).focus();
        }
        // Laid out now, in this task of its own, rather than inside the next frame (a call: the minifier
        // drops a bare property read).
        m.list.getBoundingClientRect();
    };
});

EM_JS(void, lumora_mirror_announce, (const char* text), {
    const m = Module["lumoraMirror"];
    if (!m) return;
    const words = UTF8ToString(text);
    setTimeout(function() {
        m.live.textContent = words;
        m.live.getBoundingClientRect();
    }, 0);
});

EM_JS(void, lumora_mirror_language, (const char* tag), {
    // Only a change: setting the same language again would still have the page restyled and laid out.
    const lang = UTF8ToString(tag);
    if (document.documentElement.lang !== lang) document.documentElement.lang = lang;
});
// clang-format on

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE int lumora_mirror_press(double id) { return mirror && mirror->Press(id) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void lumora_mirror_focus(double id) {
    if (mirror) mirror->Focus(id);
}
EMSCRIPTEN_KEEPALIVE int lumora_page_key(int code) { return mirror && mirror->Key(code) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void lumora_mirror_text(double id, const char* text, int caret) {
    if (mirror) mirror->FieldText(id, text, caret);
}
EMSCRIPTEN_KEEPALIVE void lumora_mirror_caret(double id, int caret) {
    if (mirror) mirror->FieldCaret(id, caret);
}
EMSCRIPTEN_KEEPALIVE void lumora_mirror_edit(double id) {
    if (mirror) mirror->EditField(id, true);
}
EMSCRIPTEN_KEEPALIVE void lumora_mirror_leave(double id) {
    if (mirror) mirror->EditField(id, false);
}
}

namespace Platform::Web {

namespace {
// A control's id on the page: its address, which no other live control shares.
double IdOf(const UIButton* button) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(button)); }

UIButton* FindOnScreen(Engine& engine, double id) {
    for (const auto& control : Render::KeyboardFocus::ControlsOnScreen(engine))
        if (IdOf(control.button) == id) return control.button;
    return nullptr;
}
}  // namespace

ScreenReaderMirror::ScreenReaderMirror(Engine& engine) : engine_(engine) {
    mirror = this;
    lumora_mirror_install();
    lumora_mirror_install_apply();
    engine.events().AddListener([](const std::string& kind, const std::string& detail) {
        if (kind == "announce")
            lumora_mirror_announce(detail.c_str());
        else if (kind == "language")
            lumora_mirror_language(detail.c_str());
    });
    const std::string& language = engine.device().interfaceLanguage();
    if (!language.empty()) lumora_mirror_language(language.c_str());
}

void ScreenReaderMirror::Sync() {
    // The game's focus follows the screen first, so that the page learns where it went in the same frame.
    auto& focus = Render::KeyboardFocus::Of(engine_);
    focus.Sync(engine_);
    std::string signature;
    // An address as a double, every digit; the field's box in fractions of the canvas.
    auto number = [](double value, int digits) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        return std::string(text);
    };
    using Toggle = UIButton::ToggleState;
    const auto fit = Render::CanvasFit::ForFramebuffer(engine_.screen().width, engine_.screen().height);
    const float width = static_cast<float>(std::max(engine_.screen().width, 1));
    const float height = static_cast<float>(std::max(engine_.screen().height, 1));
    for (const auto& control : Render::KeyboardFocus::ControlsOnScreen(engine_)) {
        const std::string id = number(IdOf(control.button), 17);
        if (const auto* field = control.button->gameObject().GetComponent<UITextField>()) {
            const Vector2 low = fit.ToFramebuffer({control.rect.x, control.rect.y});
            const Vector2 high = fit.ToFramebuffer({control.rect.xMax(), control.rect.yMax()});
            signature += id + "\tfield\t" + control.label + '\t' + number(low.x / width, 6) + '\t' +
                         number(1.0f - high.y / height, 6) + '\t' + number((high.x - low.x) / width, 6) + '\t' +
                         number((high.y - low.y) / height, 6) + '\t' + field->text + '\n';
            continue;
        }
        const Toggle state = control.button->toggleState;
        const char* shown = state == Toggle::None ? "-" : state == Toggle::On ? "on" : "off";
        const char* focused = control.button == focus.focused() ? "*" : "-";
        signature += id + '\t' + shown + '\t' + focused + '\t' + control.label + '\n';
    }
    if (signature == lastSignature_) return;
    lastSignature_ = std::move(signature);
    lumora_mirror_update(lastSignature_.c_str());
}

bool ScreenReaderMirror::Press(double id) {
    UIButton* button = FindOnScreen(engine_, id);
    if (!button) return false;
    // The same path as a tap on the control.
    button->Tap();
    return true;
}

namespace {
UITextField* FieldOnScreen(Engine& engine, double id) {
    UIButton* button = FindOnScreen(engine, id);
    return button ? button->gameObject().GetComponent<UITextField>() : nullptr;
}
}  // namespace

void ScreenReaderMirror::FieldText(double id, const std::string& text, int caret) {
    UITextField* field = FieldOnScreen(engine_, id);
    if (!field) return;
    field->BeginEditing();
    field->SetText(text, caret < 0 ? std::string::npos : static_cast<std::size_t>(caret));
}

void ScreenReaderMirror::EditField(double id, bool editing) {
    UITextField* field = FieldOnScreen(engine_, id);
    if (!field) return;
    if (!editing) {
        field->EndEditing();
        return;
    }
    // As a press on the field: the ring goes, the caret comes.
    Render::KeyboardFocus::Of(engine_).PointerUsed(engine_);
    field->BeginEditing();
}

void ScreenReaderMirror::FieldCaret(double id, int caret) {
    UITextField* field = FieldOnScreen(engine_, id);
    if (!field) return;
    // The text stays the game's: only the caret moves, to a code point's start within it.
    field->SetText(field->text, caret < 0 ? std::string::npos : static_cast<std::size_t>(caret));
}

void ScreenReaderMirror::Focus(double id) { Render::KeyboardFocus::Of(engine_).Focus(FindOnScreen(engine_, id)); }

bool ScreenReaderMirror::Key(int keyCode) {
    if (keyCode < 0 || keyCode > static_cast<int>(KeyCode::End)) return false;
    const auto key = static_cast<KeyCode>(keyCode);
    if (!Render::KeyboardFocus::Of(engine_).Key(engine_, key)) engine_.input().QueueKeyDown(key);
    return true;
}

}  // namespace Platform::Web

// The hidden DOM mirror of the interface, and the page's key routing into the game.
#include "platform/backends/web/ScreenReaderMirror.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/backends/render/KeyboardFocus.h"

namespace {

Platform::Web::ScreenReaderMirror* mirror = nullptr;

// The page's side. Controls come as lines "id<TAB>state<TAB>label", state being "-", "on" or "off".
// Buttons are kept by id and reused, so that one keeps the browser's focus while the screen stays.
// Tab walks the canvas and the buttons; Enter and Space on a mirrored button are the browser's own (the
// button clicks); anywhere else, and for the arrows everywhere, keys go to the game.
// clang-format off
EM_JS(void, lumora_mirror_install, (), {
    const list = document.getElementById("lumora-controls");
    const live = document.getElementById("lumora-announce");
    if (!list || !live) return;
    Module.lumoraMirror = {list: list, live: live};
    list.addEventListener("click", function(e) {
        const b = e.target.closest("button");
        if (b) _lumora_mirror_press(Number(b.dataset.id));
    });
    list.addEventListener("focusin", function(e) {
        const b = e.target.closest("button");
        if (b) _lumora_mirror_focus(Number(b.dataset.id));
    });
    // Leaving the mirror (back to the canvas) leaves the game without a focused control: Space asks.
    list.addEventListener("focusout", function(e) {
        if (!e.relatedTarget || !list.contains(e.relatedTarget)) _lumora_mirror_focus(0);
    });
    // Escape is the web input's own back key.
    const codes = {" ": 2, "Enter": 3, "Tab": 4, "ArrowLeft": 6, "ArrowRight": 7};
    window.addEventListener("keydown", function(e) {
        if (!(e.key in codes)) return;
        // The GLFW emulation takes Tab from the browser, so the page walks it itself: the canvas, then
        // the mirrored controls in the game's reading order, and round again.
        if (e.key === "Tab") {
            e.preventDefault();
            const stops = [Module.canvas].concat(Array.from(list.querySelectorAll("button")));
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
    const m = Module.lumoraMirror;
    if (!m) return;
    const pending = m.pending === undefined;
    m.pending = UTF8ToString(text);
    if (pending) setTimeout(function() { Module.lumoraMirrorApply(); }, 0);
});

EM_JS(void, lumora_mirror_install_apply, (), {
    Module.lumoraMirrorApply = function() {
        const m = Module.lumoraMirror;
        const text = m.pending;
        m.pending = undefined;
        const lines = text.split("\n").filter(function(l) { return l.length > 0; });
        const old = new Map();
        for (const b of Array.from(m.list.children)) old.set(b.dataset.id, b);
        const keep = [];
        for (const line of lines) {
            const parts = line.split("\t");
            let b = old.get(parts[0]);
            if (!b) {
                b = document.createElement("button");
                b.type = "button";
                b.dataset.id = parts[0];
            }
            old.delete(parts[0]);
            if (b.textContent !== parts[2]) b.textContent = parts[2];
            if (parts[1] === "-") b.removeAttribute("aria-pressed");
            else b.setAttribute("aria-pressed", parts[1] === "on" ? "true" : "false");
            keep.push(b);
        }
        const hadFocus = m.list.contains(document.activeElement);
        for (const b of old.values()) b.remove();
        keep.forEach(function(b, i) { if (m.list.children[i] !== b) m.list.insertBefore(b, m.list.children[i] || null); });
        // The screen that held the focus has gone: the new one's first control takes it, also when a
        // moment without controls (a panel on its way in) lies between them and the focus fell to the page.
        const gone = !m.list.contains(document.activeElement);
        if (hadFocus && gone) m.focusOwed = true;
        if (m.focusOwed && keep.length > 0) {
            m.focusOwed = false;
            const lost = !document.activeElement || document.activeElement === document.body;
            if (gone && (lost || hadFocus)) keep[0].focus();
        }
        void m.list.offsetHeight;
    };
});

EM_JS(void, lumora_mirror_announce, (const char* text), {
    const m = Module.lumoraMirror;
    if (!m) return;
    const words = UTF8ToString(text);
    setTimeout(function() {
        m.live.textContent = words;
        void m.live.offsetHeight;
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
}

namespace Platform::Web {

namespace {
// A control's id on the page: its address, which no other live control shares.
double IdOf(const UIButton* button) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(button)); }

UIButton* FindOnScreen(Engine& engine, double id) {
    for (const auto& control : Render::KeyboardFocus::ControlsOnScreen(engine.scene()))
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
    std::string signature;
    using Toggle = UIButton::ToggleState;
    for (const auto& control : Render::KeyboardFocus::ControlsOnScreen(engine_.scene())) {
        const Toggle state = control.button->toggleState;
        const char* shown = state == Toggle::None ? "-" : state == Toggle::On ? "on" : "off";
        char id[32];
        std::snprintf(id, sizeof id, "%.17g", IdOf(control.button));  // an address as a double, every digit
        signature += std::string(id) + '\t' + shown + '\t' + control.label + '\n';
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

void ScreenReaderMirror::Focus(double id) { Render::KeyboardFocus::Of(engine_).Focus(FindOnScreen(engine_, id)); }

bool ScreenReaderMirror::Key(int keyCode) {
    if (keyCode < 0 || keyCode > static_cast<int>(KeyCode::Right)) return false;
    const auto key = static_cast<KeyCode>(keyCode);
    if (!Render::KeyboardFocus::Of(engine_).Key(engine_, key)) engine_.input().QueueKeyDown(key);
    return true;
}

}  // namespace Platform::Web

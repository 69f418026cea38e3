// The backend contract: what every backend (headless, desktop, web, and the next one) provides to the
// engine and what it may call on it. A new backend starts from platform/backends/template/.
//
// A backend lives in platform/backends/<name>/, in namespace Platform::<Name>, as one library
// (lumora_<name>, see platform/backends/CMakeLists.txt). Its main is a thin file in app/<target>/. It
// includes platform/ headers, platform/backends/shared/ and the renderer; never app/, never a game
// folder, never another backend.
//
// It provides, in its public header:
//   struct Options                  what the entry point may choose, each with a working default,
//                                   under the names the backends share: dataFolder, storePath,
//                                   version, seed, platform, systemLanguage, and width and height
//                                   where the host does not measure its own screen;
//   CreateEngine(const Options&, …) the engine, its services installed from the list below; it
//                                   satisfies EngineFactory;
//   and, for a backend with a frame loop of its own, the loop (Desktop::RunDesktop, Web::Host::Run).
//
// What CreateEngine installs (in EngineConfig, filled from the Options by EngineConfigFrom in
// shared/BackendShared.h, or on the engine right after making it):
//   store         a KeyValueStore that keeps what was flushed (SQLite file, localStorage, memory);
//                 one that cannot be opened is an error line and a memory store, never a stop;
//   device        platform, isMobile, systemLanguage (SystemLanguageFromEnvironment or the host's
//                 own), version, screen size and dpi;
//   random        the seed;
//   raw assets    a folder (dataFolder/RawAssets) or an address with RawAssets::SetFetcher for hosts
//                 that read asynchronously; a request completes on a later frame;
//   the quit bridge  RegisterQuitPlugin(engine) (shared/BackendShared.h), once.
//
// Each frame, in this order, the loop (measuring the clock, then one Platform::FrameStep::Run of
// shared/FrameStep.h, which calls the host's hooks in their place):
//   clock   measures the frame (a fixed 1/60 s headless or scripted; the host's clock, clamped, in a
//           window) and hands it to Engine::Step, the only time the game sees;
//   input   before Step: writes Input (acceleration in g, the back key, the pointer axes) and routes
//           a press to an interface control (UIButton, ScrollView) or to the world (pointer press,
//           hold and release on a collider); the window backends share Render::PointerRouter for it;
//   step    Engine::Step(deltaTime);
//   draw    Render::Renderer::Render(scene, time, width, height), reading the scene only;
//   audio   plays what the scene's AudioSources say (playing, volume, looping, position); a host
//           without output plays silently and says so once;
//   device  honours Device::screenKeptAwake() and, on Device::quitRequested() after the step, ends
//           its loop without drawing that frame;
//   events  listens on Engine::events(): "vibrate" (one vibration), "open-url" (links: web addresses
//           only, to the host's browser), "quit".
// A desktop window has neither a vibration nor a hold on the screen's sleep: each is one info line.
//
// What it may call: the Engine's public members (Step, scene, input, events, device, log, screen,
// rawAssets, store), the renderer in platform/backends/render, the shared helpers. A facility the
// host lacks logs once and does nothing; it never fails the frame.
#pragma once

#include <concepts>
#include <memory>
#include <string>

namespace Platform {

class Engine;

// A backend's Options and the CreateEngine beside them (found in the backend's namespace).
template <class Options>
concept EngineFactory = std::default_initializable<Options> && requires(const Options& options, std::string* error) {
    { CreateEngine(options, error) } -> std::same_as<std::unique_ptr<Engine>>;
};

}  // namespace Platform

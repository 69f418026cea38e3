// The app's scene on a headless engine at 720x1280, drawn by the renderer into an offscreen context
// with 4 samples, as the window draws it. Shared by the benchmarks that time whole frames on the GPU.
#pragma once

#ifdef LUMORA_HAS_DESKTOP

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "app/SceneBuilder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/backends/glfw/OffscreenContext.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/Renderer.h"

namespace BenchApp {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr float kFrame = 1.0f / 60.0f;

struct OffscreenApp {
    std::unique_ptr<Platform::Desktop::OffscreenContext> context;
    std::unique_ptr<Platform::Render::Renderer> renderer;
    std::unique_ptr<Platform::Engine> engine;
    Lumora::App::SceneHandles handles;

    // False, with `error`, when there is no offscreen context or the renderer does not start.
    bool Start(std::string* error) {
        context = Platform::Desktop::OffscreenContext::Create(kWidth, kHeight, error);
        if (!context) return false;
        renderer = std::make_unique<Platform::Render::Renderer>();
        if (!renderer->Initialize({}, error)) return false;
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_BENCH_DATA;
        options.width = kWidth;
        options.height = kHeight;
        engine = Platform::Headless::CreateEngine(options);
        engine->log().SetCapture(false);
        handles = Lumora::App::BuildScene(*engine, options.dataFolder);
        return true;
    }

    // One frame as the window shows it: drawn, resolved, and finished by the GPU; after the first, the
    // warm-up that the window does once that frame is shown.
    void Draw() {
        context->Bind();
        renderer->Render(engine->scene(), static_cast<float>(engine->time().time), kWidth, kHeight);
        context->Resolve();
        glFinish();
        if (!renderer->warmedUp()) {
            context->Bind();
            renderer->Prewarm();
            glFinish();
        }
    }
};

}  // namespace BenchApp

#endif  // LUMORA_HAS_DESKTOP

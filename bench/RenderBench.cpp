// CPU cost of the renderer's per-frame work before the GPU sees anything: building the draw list (the
// world walk, the interface layout, text layout with colour tags) for the app's own scene.
#ifdef LUMORA_HAS_RENDER

#include <benchmark/benchmark.h>

#include <memory>

#include "app/SceneBuilder.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/DrawList.h"
#include "platform/backends/render/TextLayout.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

std::unique_ptr<Platform::Engine> StartApp() {
    Platform::Headless::Options options;
    options.dataFolder = LUMORA_BENCH_DATA;
    options.width = kWidth;
    options.height = kHeight;
    auto engine = Platform::Headless::CreateEngine(options);
    engine->log().SetCapture(false);
    Lumora::App::BuildScene(*engine, options.dataFolder);
    for (int i = 0; i < 30; ++i) engine->Step(1.0f / 60.0f);
    if (auto* ok = engine->scene().Find("TutorialOk"))
        if (auto* button = ok->GetComponent<Platform::UIButton>()) button->Click();
    for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60.0f);
    return engine;
}

void Click(Platform::Engine& engine, const char* name) {
    if (auto* object = engine.scene().Find(name))
        if (auto* button = object->GetComponent<Platform::UIButton>()) button->Click();
    for (int i = 0; i < 60; ++i) engine.Step(1.0f / 60.0f);
}

void BuildFrames(benchmark::State& state, Platform::Engine& engine) {
    Platform::Render::DrawListBuilder builder(
        Platform::Render::FontAtlas::Shared(Platform::Render::FontAtlas::kDefaultFontPath, nullptr),
        Platform::Render::SpriteAtlas::Shared());
    Platform::Render::DrawList list;
    for (auto _ : state) {
        builder.Build(engine.scene(), static_cast<float>(engine.time().time), kWidth, kHeight, list);
        benchmark::DoNotOptimize(list.glyphs.data());
    }
    state.counters["items"] = static_cast<double>(list.size());
    state.counters["glyphs"] = static_cast<double>(list.glyphs.size());
}

// The game screen: the ball with its glass, triangle and answer, the stars, the top bar.
void BM_DrawListGameplay(benchmark::State& state) {
    auto engine = StartApp();
    BuildFrames(state, *engine);
}
BENCHMARK(BM_DrawListGameplay);

// The busiest screen: the shop's thirteen cards with their models and names over the game.
void BM_DrawListShop(benchmark::State& state) {
    auto engine = StartApp();
    Click(*engine, "ShopButton");
    BuildFrames(state, *engine);
}
BENCHMARK(BM_DrawListShop);

// The settings panel: a dozen labels, most of them fitted to their boxes.
void BM_DrawListSettings(benchmark::State& state) {
    auto engine = StartApp();
    Click(*engine, "SettingsButton");
    BuildFrames(state, *engine);
}
BENCHMARK(BM_DrawListSettings);

// One answer as the text appear effect hands it over: a colour tag before most letters.
void BM_LayoutTaggedAnswer(benchmark::State& state) {
    auto font = Platform::Render::FontAtlas::Shared(Platform::Render::FontAtlas::kDefaultFontPath, nullptr);
    Platform::Render::TextLayout layout(*font);
    std::string text;
    for (char c : std::string("Without a doubt, the stars agree")) text += std::string("<color=#FFFFFF80>") + c;
    std::vector<Platform::Render::GlyphQuad> quads;
    for (auto _ : state) {
        quads.clear();
        layout.Layout(text, {0.075f, 0.36f, Platform::Color::White()}, quads);
        benchmark::DoNotOptimize(quads.data());
    }
}
BENCHMARK(BM_LayoutTaggedAnswer);

}  // namespace

#endif  // LUMORA_HAS_RENDER

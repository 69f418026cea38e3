// The mouse wheel over the app's shop: a notch moves on by one card and the carousel settles on it.
// No GPU: a headless engine with the app's own scene.
#include <gtest/gtest.h>

#include "app/SceneBuilder.h"
#include "platform/Engine.h"
#include "platform/StateMachine.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/CanvasFit.h"
#include "platform/backends/render/PointerRouter.h"
#include "tests/shop/CatalogueFile.h"

namespace {

using Platform::Render::CanvasFit;
using Platform::Render::PointerRouter;

TEST(ShopWheelTest, EachNotchMovesOnOneCardAndTheCarouselSettlesOnIt) {
    Platform::Headless::Options options;
    options.dataFolder = LUMORA_TEST_DATA;
    auto engine = Platform::Headless::CreateEngine(options);
    // A player past the first game: no tutorial or rate prompt over the shop.
    engine->store().SetInt("GameStartCount", 3);
    engine->store().SetString("RateUsStatus", "BannedToShow");
    const auto handles = Lumora::App::BuildScene(*engine, LUMORA_TEST_DATA);
    PointerRouter router(*engine);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            router.BeforeStep();
            engine->Step(1.0f / 60.0f);
        }
    };
    frames(60);
    handles.menuStateMachine->SetTrigger("ShowShop");
    frames(90);
    ASSERT_NE(handles.shopScroll, nullptr);
    ASSERT_TRUE(handles.shopScroll->isActiveAndEnabled());
    const std::size_t cards = CatalogueFile::Skins(LUMORA_TEST_DATA).size();
    ASSERT_GT(cards, 3u);
    const float card = 1.0f / static_cast<float>(cards - 1);
    ASSERT_NEAR(handles.shopScroll->horizontalNormalizedPosition, 0.0f, 1e-4f);

    const CanvasFit fit = CanvasFit::ForFramebuffer(1080, 1920);
    const Platform::Vector2 overCards = fit.ToFramebuffer({540.0f, 1000.0f});
    router.Wheel(overCards, 1.0f, fit);
    frames(120);
    EXPECT_NEAR(handles.shopScroll->horizontalNormalizedPosition, card, 1e-4f);
    // Two quick notches, then one back a few frames later: one settling, on the third card.
    router.Wheel(overCards, 1.0f, fit);
    frames(2);
    router.Wheel(overCards, 1.0f, fit);
    frames(3);
    router.Wheel(overCards, -1.0f, fit);
    frames(120);
    EXPECT_NEAR(handles.shopScroll->horizontalNormalizedPosition, 2.0f * card, 1e-4f);
    EXPECT_FALSE(handles.shopScroll->dragging);
}

}  // namespace

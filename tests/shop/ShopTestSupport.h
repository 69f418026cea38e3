// Shared by the shop tests: catalogue entries made in code, and a small shop scene (the holder, the
// carousel with its scroll view and card row, the card template) on a fresh headless engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Rendering.h"
#include "platform/UI.h"
#include "shop/BallShopCard.h"
#include "shop/BallShopCardParamSet.h"
#include "shop/BallsContentHolder.h"
#include "shop/PanelBallsHandler.h"
#include "shop/ShopCardPrefab.h"
#include "shop/ShopCardRow.h"
#include "tests/core/CoreFixtures.h"
#include "tests/platform/LogSearch.h"

namespace ShopTest {

inline constexpr float kFrame = 1.0f / 60.0f;

inline BallShopCardParamSet Entry(BallType type, int price) {
    BallShopCardParamSet entry;
    entry.ballType = type;
    entry.price = price;
    entry.name = "Skin " + std::string(BallTypeName(type));
    entry.nameLocalizationKey = "BALL_" + std::string(BallTypeName(type));
    entry.ballMaterial = std::make_shared<Platform::Material>();
    entry.ballMaterial->name = "Ball_" + std::string(BallTypeName(type));
    return entry;
}

// DEFAULT, CLASSIC and KNITTED free, then XMAS 5, KAZ 10, INDIAN 15, SPARKLE 20.
inline std::vector<BallShopCardParamSet> SmallCatalogue() {
    return {Entry(BallType::DEFAULT, 0), Entry(BallType::CLASSIC, 0), Entry(BallType::KNITTED, 0),
            Entry(BallType::XMAS, 5),    Entry(BallType::KAZ, 10),    Entry(BallType::INDIAN, 15),
            Entry(BallType::SPARKLE, 20)};
}

class ShopFixture : public LumoraTest::EngineTest {
protected:
    void SetUp() override { MakeEngine(); }

    // The holder as the scene builds it; it reads the stored flags in its first frame.
    BallsContentHolder& MakeHolder(std::vector<BallShopCardParamSet> catalogue = SmallCatalogue()) {
        Platform::GameObject& object = engine->scene().CreateObject("Systems", nullptr, false);
        holder = &object.AddComponent<BallsContentHolder>();
        holder->SetCatalogue(std::move(catalogue));
        object.SetActive(true);
        return *holder;
    }

    // A 1080-wide scroll view holding the card row, inside a panel that is on screen.
    PanelBallsHandler& MakeCarousel() {
        auto& scene = engine->scene();
        panel = &scene.CreateObject("MenuShop");
        Platform::GameObject& view = scene.CreateObject("ShopScroll", panel, false);
        view.AddComponent<Platform::RectLayout>().size = {1080.0f, 900.0f};
        scroll = &view.AddComponent<Platform::ScrollView>();
        content = &scene.CreateObject("ShopContent", &view);
        content->AddComponent<Platform::RectLayout>().size = {1080.0f, 900.0f};
        row = &content->AddComponent<ShopCardRow>();
        scroll->content = content;
        carousel = &view.AddComponent<PanelBallsHandler>();
        view.SetActive(true);
        if (holder) {
            holder->panelBallsHandler = carousel;
            holder->ballShopScrollContent = content;
            holder->ballShopCardTemplate = MakeShopCardPrefab();
        }
        return *carousel;
    }

    // Cards straight from the template, as many as asked, without a holder.
    void AddCards(int count) {
        for (int i = 0; i < count; ++i) {
            auto& card = engine->scene().Instantiate(MakeShopCardPrefab(), content, false);
            card.GetComponent<BallShopCard>()->ballType = static_cast<BallType>(i % 13);
            card.SetActive(true);
        }
        carousel->UpdateParams();
    }

    // Frames until no routine is left, at most `limit`; the number of frames run.
    int RunRoutines(int limit = 120) {
        int frames = 0;
        while (engine->routines().RunningCount() > 0 && frames < limit) {
            engine->Step(kFrame);
            ++frames;
        }
        return frames;
    }

    bool HasError(const std::string& part) const {
        return TestLog::Has(engine->log(), Platform::LogLevel::Error, part);
    }

    BallsContentHolder* holder = nullptr;
    Platform::GameObject* panel = nullptr;
    Platform::GameObject* content = nullptr;
    Platform::ScrollView* scroll = nullptr;
    ShopCardRow* row = nullptr;
    PanelBallsHandler* carousel = nullptr;
};

}  // namespace ShopTest

// Carousel behaviour: ball scales from the scroll position, and the glide that puts one card in place.
#include "shop/PanelBallsHandler.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "shop/BallShopCard.h"
#include "shop/ShopCardRow.h"

void PanelBallsHandler::OnEnable() { UpdateParams(); }

void PanelBallsHandler::Update() {
    if (!scrollR) return;
    // The platform's scroll view raises no event when a drag ends, so the carousel watches for it.
    if (scrollR->horizontalNormalizedPosition != lastPosition_) ScaleNearest();
    if (wasDragging_ && !scrollR->dragging) MagneteToNearest();
    wasDragging_ = scrollR->dragging;
}

void PanelBallsHandler::UpdateParams() {
    if (!scrollR) {
        // Only an active view counts; a hidden carousel looks again when it is switched on.
        if (!gameObject().activeInHierarchy()) return;
        scrollR = gameObject().GetComponentInChildren<Platform::ScrollView>(false);
        if (!scrollR) {
            Platform::LogError("PanelBallsHandler on \"" + gameObject().name + "\": no scroll view found");
            ballCards.clear();
            cardsSum = 0;
            horizontalStep = 1.0f;
            return;
        }
    }
    if (scrollR->content)
        if (auto* row = scrollR->content->GetComponent<ShopCardRow>()) row->Arrange();

    ballCards.clear();
    for (auto* card : scrollR->gameObject().GetComponentsInChildren<BallShopCard>(true)) {
        if (!card->ballMeshRect)
            Platform::LogError("BallShopCard " + std::string(BallTypeName(card->ballType)) + " has no ballMeshRect");
        ballCards.emplace_back(card);
    }
    cardsSum = static_cast<std::int32_t>(ballCards.size());
    horizontalStep = cardsSum >= 2 ? 1.0f / static_cast<float>(cardsSum - 1) : 1.0f;
    MagneteToNearest(0.0f);
    ScaleNearest();
}

void PanelBallsHandler::MagneteToNearest() { MagneteToNearest(maxWaitTime); }

void PanelBallsHandler::MagneteToNearest(float waitTime) {
    // A routine started on a hidden object would never be ended by its switch-off.
    if (!scrollR || !gameObject().activeInHierarchy()) return;
    StartCoroutine(MagneteToNearestCoroutine(waitTime));
}

Platform::Routine PanelBallsHandler::MagneteToNearestCoroutine(float waitTime) {
    const auto& time = Platform::Engine::Get().time();
    float countTime = 0.0f;
    while (std::fabs(ContentVelocity()) >= minScrollVelocity || countTime <= waitTime) {
        countTime += time.deltaTime;
        co_await Platform::NextFrame{};
    }
    if (!scrollR) co_return;
    const float startPosition = scrollR->horizontalNormalizedPosition;
    const float targetPosition = static_cast<float>(NearestIndex(startPosition)) * horizontalStep;
    countTime = 0.0f;
    // The glide owns the position now; left coasting, the view would drift off the card afterwards.
    scrollR->velocity = 0.0f;
    while (countTime < magneteTime) {
        countTime += time.deltaTime;
        SetPosition(startPosition + (targetPosition - startPosition) * std::min(1.0f, countTime / magneteTime));
        co_await Platform::NextFrame{};
    }
    SetPosition(targetPosition);
}

void PanelBallsHandler::SetPosition(float position) {
    if (!scrollR) return;
    scrollR->horizontalNormalizedPosition = position;
    ScaleNearest();
}

void PanelBallsHandler::ScaleNearest() {
    if (!scrollR) return;
    const float p = scrollR->horizontalNormalizedPosition;
    lastPosition_ = p;
    const int k = NearestIndex(p);
    for (int i = 0; i < cardsSum; ++i) {
        BallShopCard* card = ballCards[static_cast<std::size_t>(i)].get();
        if (!card || !card->ballMeshRect) continue;
        float s = scaleNormalMesh;
        if (std::abs(k - i) < 2) {
            // Measured in steps, so that a card exactly one step away comes out at exactly 1.
            const float t = std::clamp(std::fabs(p / horizontalStep - static_cast<float>(i)), 0.0f, 1.0f);
            s = scaleFocusedMesh + (scaleNormalMesh - scaleFocusedMesh) * t;
        }
        card->ballMeshRect->transform().localScale = {s, s, s};
    }
    // The scroll view's events that scale the balls move the cards' faces with them.
    FitCardsToView(p, k);
}

void PanelBallsHandler::FitCardsToView(float position, int nearest) {
    if (pageLabel)
        pageLabel->text = cardsSum > 0 ? std::to_string(nearest + 1) + " / " + std::to_string(cardsSum) : std::string();
    const auto* view = scrollR->GetComponent<Platform::RectLayout>();
    const auto* content = scrollR->content ? scrollR->content->GetComponent<Platform::RectLayout>() : nullptr;
    if (!view || !content) return;
    // The content's left edge runs from the view's left edge at 0 to its overflow's end at 1.
    const float contentLeft = -position * std::max(0.0f, content->size.x - view->size.x);
    for (int i = 0; i < cardsSum; ++i) {
        BallShopCard* card = ballCards[static_cast<std::size_t>(i)].get();
        const auto* rect = card ? card->GetComponent<Platform::RectLayout>() : nullptr;
        if (!rect) continue;
        const float centre = contentLeft + rect->offset.x;
        const float distance = std::fabs(position / horizontalStep - static_cast<float>(i));
        card->FitToView(-centre, view->size.x - centre, std::clamp(1.0f - distance, 0.0f, 1.0f));
    }
}

std::vector<BallShopCard*> PanelBallsHandler::cards() const {
    std::vector<BallShopCard*> out;
    for (const auto& ref : ballCards)
        if (auto* card = ref.get()) out.push_back(card);
    return out;
}

int PanelBallsHandler::NearestIndex() const {
    return scrollR ? NearestIndex(scrollR->horizontalNormalizedPosition) : 0;
}

int PanelBallsHandler::NearestIndex(float position) const {
    if (cardsSum <= 0 || !std::isfinite(position)) return 0;
    const float slot = std::floor(position / horizontalStep + 0.5f);
    return static_cast<int>(std::clamp(slot, 0.0f, static_cast<float>(cardsSum - 1)));
}

float PanelBallsHandler::ContentVelocity() const {
    if (!scrollR || !scrollR->content) return 0.0f;
    const auto* content = scrollR->content->GetComponent<Platform::RectLayout>();
    const auto* view = scrollR->GetComponent<Platform::RectLayout>();
    if (!content || !view) return 0.0f;
    return scrollR->velocity * std::max(0.0f, content->size.x - view->size.x);
}

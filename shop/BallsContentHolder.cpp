// Shop state: restoring and storing the skin flags, keeping exactly one skin in use, and the card views.
#include "shop/BallsContentHolder.h"

#include <string>

#include "core/PrefsCenter.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "shop/BallShopCard.h"
#include "shop/PanelBallsHandler.h"

// Keeps each skin's unlocked and in-use flags in the catalogue entries; the store and the cards
// hold copies of them. Start needs the catalogue already set: it loads the flags, unlocks what the
// answer count has earned and settles which skin is worn. A choice on a card enters through
// SetParamsFromCard, which changes the entries, saves them and refreshes the cards. The worn skin
// is recorded both in inUseType and in the entries' flags, and UpdateShop brings the two into
// line.
BallsContentHolder* BallsContentHolder::Instance = nullptr;

BallsContentHolder::~BallsContentHolder() {
    // Another holder's Awake may have taken over Instance by now; that one must stay.
    if (Instance == this) Instance = nullptr;
}

void BallsContentHolder::SetCatalogue(std::vector<BallShopCardParamSet> catalogue) {
    ballsShopCardsParams = std::move(catalogue);
}

void BallsContentHolder::Start() {
    inUseType = BallType::DEFAULT;
    LoadShop();
    shopCards.clear();
    ClearShop_Menu();
}

void BallsContentHolder::LoadShop() {
    using OrvaneGames::PrefsCenter;
    for (auto& entry : ballsShopCardsParams) {
        const std::string name(BallTypeName(entry.ballType));
        entry.isUnlocked = PrefsCenter::GetIsBallUnlocked(name);
        entry.isInUse = PrefsCenter::GetIsBallInUse(name);
        if (entry.price == 0) entry.isUnlocked = true;
        // A worn skin counts as unlocked whatever its stored flag says. If two skins other than
        // DEFAULT are stored as in use, the later entry sets inUseType and UpdateShop clears the
        // other.
        if (entry.isInUse) {
            entry.isUnlocked = true;
            inUseType = entry.ballType;
        }
    }
    // In memory only: the answer count is stored, so every start earns the same skins again, and the
    // flags reach the store with the user's next choice.
    UnlockEarnedBalls();
    UpdateShop();
}

std::vector<BallType> BallsContentHolder::UnlockEarnedBalls() {
    const int answersShown = OrvaneGames::PrefsCenter::AnswersShown();
    std::vector<BallType> unlocked;
    for (auto& entry : ballsShopCardsParams) {
        // Skins already unlocked are skipped, so the result lists only new ones. The price itself
        // is enough: at price 50, 49 answers leave the skin locked and 50 unlock it.
        if (entry.isUnlocked || entry.price <= 0 || answersShown < entry.price) continue;
        entry.isUnlocked = true;
        unlocked.push_back(entry.ballType);
        Platform::LogInfo("Ball skin unlocked: " + std::string(BallTypeName(entry.ballType)) + " after " +
                          std::to_string(answersShown) + " answers");
    }
    return unlocked;
}

void BallsContentHolder::OnAnswerCounted() {
    const auto unlocked = UnlockEarnedBalls();
    if (unlocked.empty()) return;
    // Set before the event so that its listeners can read it. When one answer unlocks several
    // skins, the last in catalogue order is kept and the event is raised once.
    lastUnlocked = unlocked.back();
    OrvaneGames::PrefsCenter::SetShopBadge(true);
    onBallUnlocked.Invoke();
}

void BallsContentHolder::SaveShop() {
    using OrvaneGames::PrefsCenter;
    for (const auto& entry : ballsShopCardsParams) {
        const std::string name(BallTypeName(entry.ballType));
        PrefsCenter::SetIsBallUnlocked(name, entry.isUnlocked);
        PrefsCenter::SetIsBallInUse(name, entry.isInUse);
    }
}

void BallsContentHolder::UpdateShop() {
    // A worn skin other than DEFAULT overrides the flags. DEFAULT is also the starting value, so
    // in that case the flags are searched for another worn skin first, and DEFAULT is put on only
    // when none is found.
    if (inUseType != BallType::DEFAULT) {
        SetAllBallsNotInUse();
        if (auto* entry = GetBallShopCardParamsSet(inUseType)) {
            entry->isUnlocked = true;
            entry->isInUse = true;
        }
        return;
    }
    for (auto& entry : ballsShopCardsParams) {
        if (entry.isInUse && entry.ballType != BallType::DEFAULT) {
            inUseType = entry.ballType;
            SetAllBallsNotInUse();
            entry.isUnlocked = true;
            entry.isInUse = true;
            return;
        }
    }
    SetAllBallsNotInUse();
    if (auto* entry = GetBallShopCardParamsSet(BallType::DEFAULT)) {
        entry->isUnlocked = true;
        entry->isInUse = true;
    }
}

void BallsContentHolder::SetAllBallsNotInUse() {
    for (auto& entry : ballsShopCardsParams) entry.isInUse = false;
}

void BallsContentHolder::SetParamsFromCard(BallShopCard& card) {
    if (auto* entry = GetBallShopCardParamsSet(card.ballType)) {
        entry->isUnlocked = card.isUnlocked;
        entry->isInUse = card.isInUse;
        if (card.isInUse) {
            // Clears this entry's flag too, hence the next line. The old skin's flag must be gone
            // before UpdateShop runs: when the player picks DEFAULT, a flag left on another skin
            // would be found there and that skin put back on.
            SetAllBallsNotInUse();
            entry->isInUse = true;
            inUseType = card.ballType;
        }
    }
    // Settle first, then save, then redraw, so that the store and the cards both get the final
    // flags. A card that reports itself not in use does not take off the worn skin: inUseType is
    // unchanged, and UpdateShop sets the flag again.
    UpdateShop();
    SaveShop();
    UpdateShop_Menu();
}

std::vector<BallType> BallsContentHolder::GetBallTypes() const {
    std::vector<BallType> types;
    types.reserve(ballsShopCardsParams.size());
    for (const auto& entry : ballsShopCardsParams) types.push_back(entry.ballType);
    return types;
}

BallShopCardParamSet* BallsContentHolder::GetBallShopCardParamsSet(BallType newBallType) {
    for (auto& entry : ballsShopCardsParams)
        if (entry.ballType == newBallType) return &entry;
    return nullptr;
}

// Null when the catalogue has no entry for the worn type.
BallShopCardParamSet* BallsContentHolder::GetInUseBallParamSet() { return GetBallShopCardParamsSet(inUseType); }

std::int32_t BallsContentHolder::GetBallEffectReverseProbability(BallType newBallType) const {
    for (const auto& entry : ballsShopCardsParams)
        if (entry.ballType == newBallType) return entry.reverseProbability;
    return 0;
}

void BallsContentHolder::PopulateShop_Menu() {
    // The player may have seen enough answers since the last visit.
    UnlockEarnedBalls();
    // Done ahead of the early returns below, so opening the shop lowers the badge whether the
    // cards are built, refreshed or cannot be built.
    if (OrvaneGames::PrefsCenter::ShopBadge()) {
        OrvaneGames::PrefsCenter::SetShopBadge(false);
        onShopSeen.Invoke();
    }
    if (isPopulated) {
        UpdateShop_Menu();
        return;
    }
    if (!ballShopScrollContent) {
        Platform::LogError("BallsContentHolder: no ballShopScrollContent; the shop stays empty");
        return;
    }
    auto& scene = Platform::Engine::Get().scene();
    for (const auto& entry : ballsShopCardsParams) {
        Platform::GameObject& copy = scene.Instantiate(ballShopCardTemplate, ballShopScrollContent, false);
        auto* card = copy.GetComponent<BallShopCard>();
        if (!card) {
            Platform::LogError("BallsContentHolder: the card template has no BallShopCard; no card for " +
                               std::string(BallTypeName(entry.ballType)));
            // Without this the unusable copy would stay in the scroll content, and shopCards would
            // not know of it.
            scene.Destroy(copy);
            continue;
        }
        // Named by skin, so that a card can be found (and clicked by the scripted driver) by its type.
        copy.name = ballShopCardTemplate.name + "_" + std::string(BallTypeName(entry.ballType));
        if (card->ballMesh) card->ballMesh->name += "_" + std::string(BallTypeName(entry.ballType));
        copy.transform().localScale = Platform::Vector3::One();
        // Moves the card to the last place among its siblings, so the cards follow catalogue
        // order.
        copy.transform().SetSiblingIndex(copy.transform().parent()->childCount() - 1);
        if (copy.GetComponent<Platform::RectLayout>()) copy.transform().localPosition.z = 0.0f;
        card->SetupParams(entry);
        copy.SetActive(true);
        shopCards.push_back(&copy);
    }
    // Set even if some cards were skipped; later visits refresh the existing cards until
    // ClearShop_Menu resets it.
    isPopulated = true;
    // Runs after the loop because the carousel counts the cards and derives its step from them: 13
    // cards give a step of 1/12.
    if (panelBallsHandler) panelBallsHandler->UpdateParams();
}

void BallsContentHolder::UpdateShop_Menu() {
    for (auto* object : shopCards) {
        auto* card = object->GetComponent<BallShopCard>();
        if (!card) continue;
        // Flags go from entry to card here, never back. A card whose type is not in the catalogue
        // keeps its own flags and is still redrawn.
        if (const auto* entry = GetBallShopCardParamsSet(card->ballType)) {
            card->isUnlocked = entry->isUnlocked;
            card->isInUse = entry->isInUse;
        }
        card->UpdateState();
    }
    if (panelBallsHandler) panelBallsHandler->UpdateParams();
}

void BallsContentHolder::ClearShop_Menu() {
    auto& scene = Platform::Engine::Get().scene();
    for (auto* object : shopCards) scene.Destroy(*object);
    // The pointers are raw, so they must not outlive the destroyed cards: UpdateShop_Menu would
    // follow them.
    shopCards.clear();
    isPopulated = false;
}

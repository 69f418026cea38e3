// The ball shop's state: the catalogue of skins, which are unlocked and which one the ball wears,
// restored from and written to the stored settings, and the card views of the shop panel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Scene.h"
#include "shop/BallShopCardParamSet.h"
#include "shop/BallType.h"

namespace Platform {
class GameObject;
}  // namespace Platform

class BallShopCard;
class PanelBallsHandler;

class BallsContentHolder : public Platform::Component {
public:
    BallsContentHolder() = default;
    ~BallsContentHolder() override;

    static BallsContentHolder* Instance;

    bool isPopulated = false;
    // Scene data.
    PanelBallsHandler* panelBallsHandler = nullptr;
    Platform::GameObject* ballShopScrollContent = nullptr;
    Platform::Prefab ballShopCardTemplate;

    // The catalogue in shop order; the scene sets it before the component's first frame.
    void SetCatalogue(std::vector<BallShopCardParamSet> catalogue);
    const std::vector<BallShopCardParamSet>& catalogue() const { return ballsShopCardsParams; }
    BallType inUseBallType() const { return inUseType; }
    const std::vector<Platform::GameObject*>& shopCardObjects() const { return shopCards; }

    void LoadShop();
    void SaveShop();
    void UpdateShop();
    void SetAllBallsNotInUse();
    void SetParamsFromCard(BallShopCard& card);
    std::vector<BallType> GetBallTypes() const;
    // The entries themselves: a caller sees later changes of their flags. Null when no entry matches.
    BallShopCardParamSet* GetBallShopCardParamsSet(BallType newBallType);
    BallShopCardParamSet* GetInUseBallParamSet();
    // 0 for a type the catalogue does not hold: such a skin never reverses.
    std::int32_t GetBallEffectReverseProbability(BallType newBallType) const;

    void PopulateShop_Menu();
    void UpdateShop_Menu();
    void ClearShop_Menu();

    // After an answer has been counted: a skin it unlocks raises the shop's badge (stored, so that it
    // survives a restart), becomes lastUnlocked and is told through onBallUnlocked.
    void OnAnswerCounted();
    // Raised when play unlocks a skin, and when the shop is opened with its badge up (which lowers it).
    Platform::Event onBallUnlocked;
    Platform::Event onShopSeen;
    BallType lastUnlocked = BallType::DEFAULT;

protected:
    void Awake() override { Instance = this; }
    void Start() override;

private:
    // Unlocks, in memory, every priced skin whose answer count the player has reached; those it unlocked.
    std::vector<BallType> UnlockEarnedBalls();

    std::vector<BallShopCardParamSet> ballsShopCardsParams;
    BallType inUseType = BallType::DEFAULT;
    std::vector<Platform::GameObject*> shopCards;
};

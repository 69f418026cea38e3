// Builds the shop card template.
#include "shop/ShopCardPrefab.h"

#include <string>

#include "audio/AudioManager.h"
#include "localization/LocalizationAgent.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/UI.h"
#include "shop/BallShopCard.h"

namespace {

// The card's controls choose its skin and chime when the card ends up worn; the card itself plays nothing.
void ChooseWithChime(BallShopCard& card) {
    card.OnButtonUse();
    if (card.isInUse && AudioManager::Instance) AudioManager::Instance->PlaySoundDefault("SkinChosen");
}

Platform::GameObject& Cell(Platform::GameObject& parent, const std::string& name, Platform::Vector2 offset,
                           Platform::Vector2 size) {
    Platform::GameObject& object = parent.CreateChild(name);
    auto& layout = object.AddComponent<Platform::RectLayout>();
    layout.offset = offset;
    layout.size = size;
    return object;
}

Platform::UIButton& Button(Platform::GameObject& parent, const std::string& name, Platform::Vector2 offset,
                           BallShopCard& card, void (*action)(BallShopCard&)) {
    Platform::GameObject& object = Cell(parent, name, offset, {320.0f, 110.0f});
    object.AddComponent<Platform::UIImage>().sprite = "button";
    auto& button = object.AddComponent<Platform::UIButton>();
    button.onClick.Add(&button, [ref = Platform::ComponentRef<BallShopCard>(&card), action] {
        if (auto* c = ref.get()) action(*c);
    });
    return button;
}

Platform::UITextMeshLabel& Label(Platform::GameObject& parent, const std::string& name, Platform::Vector2 offset,
                                 Platform::Vector2 size, float fontSize, LocalizationAgent** agent) {
    Platform::GameObject& object = Cell(parent, name, offset, size);
    auto& label = object.AddComponent<Platform::UITextMeshLabel>();
    label.fontSize = fontSize;
    // The label first: the agent finds its element when it is created.
    *agent = &object.AddComponent<LocalizationAgent>();
    return label;
}

void BuildCard(Platform::GameObject& root) {
    auto& layout = root.AddComponent<Platform::RectLayout>();
    layout.size = {420.0f, 820.0f};
    auto& background = root.AddComponent<Platform::UIImage>();
    background.sprite = "white";
    background.color = {0.16f, 0.13f, 0.32f, 0.9f};
    auto& card = root.AddComponent<BallShopCard>();

    Platform::GameObject& ball = Cell(root, "BallMesh", {0.0f, 110.0f}, {300.0f, 300.0f});
    auto& renderer = ball.AddComponent<Platform::MeshRenderer>();
    renderer.mesh = "sphere";
    auto& ballButton = ball.AddComponent<Platform::UIButton>();
    ballButton.onClick.Add(&ballButton, [ref = Platform::ComponentRef<BallShopCard>(&card)] {
        if (auto* c = ref.get()) ChooseWithChime(*c);
    });
    card.ballMesh = &ball;
    card.ballMeshRect = ball.GetComponent<Platform::RectLayout>();
    card.ballMeshFilter = &renderer;
    card.ballMeshRenderer = &renderer;
    card.ballButton = &ballButton;
    // After the button: the agent gives it the skin's name to be read out by.
    ball.AddComponent<LocalizationAgent>();
    card.noImage = "ball_none";

    card.textName = &Label(root, "TextName", {0.0f, -170.0f}, {400.0f, 90.0f}, 52.0f, &card.textNameAgent);
    card.textInfo = &Label(root, "TextInfo", {0.0f, -270.0f}, {400.0f, 120.0f}, 40.0f, &card.textInfoAgent);

    Platform::GameObject& price = Cell(root, "TextPrice", {0.0f, -350.0f}, {300.0f, 60.0f});
    card.textPrice = &price.AddComponent<Platform::UIText>();
    card.buttonBuy = &Button(root, "ButtonBuy", {0.0f, -330.0f}, card, [](BallShopCard& c) { c.OnButtonBuy(); });
    card.buttonUse = &Button(root, "ButtonUse", {0.0f, -330.0f}, card, &ChooseWithChime);

    // A locked card: the whole card in shadow under a padlock, drawn over the ball and its name but under
    // the answers still needed, which stay bright.
    Platform::GameObject& shade = Cell(root, "ImageLocked", {0.0f, 0.0f}, {420.0f, 820.0f});
    auto& shadeImage = shade.AddComponent<Platform::UIImage>();
    shadeImage.sprite = "white";
    shadeImage.color = {0.04f, 0.03f, 0.1f, 0.7f};
    Platform::GameObject& lock = Cell(shade, "Lock", {0.0f, 110.0f}, {150.0f, 150.0f});
    lock.AddComponent<Platform::UIImage>().sprite = "icon_lock";
    card.imageLocked = &shadeImage;
    shade.transform().SetSiblingIndex(card.textInfo->gameObject().transform().GetSiblingIndex());

    // The card in use: a badge in its corner and the words under its name.
    Platform::GameObject& badge = Cell(root, "ImageInUse", {130.0f, 330.0f}, {120.0f, 120.0f});
    badge.AddComponent<Platform::UIImage>().sprite = "badge_in_use";
    card.imageInUse = badge.GetComponent<Platform::UIImage>();
    LocalizationAgent* inUseAgent = nullptr;
    Platform::UITextMeshLabel& inUse =
        Label(badge, "TextInUse", {-130.0f, -600.0f}, {380.0f, 80.0f}, 40.0f, &inUseAgent);
    inUse.color = {0.55f, 0.95f, 0.7f, 1.0f};
    inUse.singleLine = true;
    inUseAgent->SetKey("UI_IN_USE");
}

}  // namespace

Platform::Prefab MakeShopCardPrefab() { return {"BallShopCard", BuildCard}; }

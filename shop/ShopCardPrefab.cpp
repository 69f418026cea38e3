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
    auto& card = root.AddComponent<BallShopCard>();

    // The card's face, rounded; a neighbour cut off by the carousel's edge keeps its round corners there.
    Platform::GameObject& back = Cell(root, "CardBack", {0.0f, 0.0f}, layout.size);
    auto& backImage = back.AddComponent<Platform::UIImage>();
    backImage.sprite = "panel";
    backImage.color = {0.16f, 0.13f, 0.32f, 0.9f};
    card.cardBack = back.GetComponent<Platform::RectLayout>();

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

    // A locked card: the card in shadow, over the ball, under its words.
    Platform::GameObject& shade = Cell(root, "ImageLocked", {0.0f, 0.0f}, layout.size);
    auto& shadeImage = shade.AddComponent<Platform::UIImage>();
    shadeImage.sprite = "panel";
    shadeImage.color = {0.04f, 0.03f, 0.1f, 0.7f};
    card.imageLocked = &shadeImage;

    // The words and marks of the card, which fade out as it moves away from its place, so that a
    // neighbour shows its face and no stray letters.
    Platform::GameObject& details = Cell(root, "Details", {0.0f, 0.0f}, layout.size);
    card.details = &details.AddComponent<Platform::CanvasGroup>();
    Platform::GameObject& lock = Cell(details, "Lock", {0.0f, 110.0f}, {150.0f, 150.0f});
    lock.AddComponent<Platform::UIImage>().sprite = "icon_lock";
    card.imageLock = lock.GetComponent<Platform::UIImage>();

    card.textName = &Label(details, "TextName", {0.0f, -170.0f}, {400.0f, 90.0f}, 52.0f, &card.textNameAgent);
    card.textName->singleLine = true;
    // The answers seen of those needed, over a bar that fills as they come.
    card.textInfo = &Label(details, "TextInfo", {0.0f, -255.0f}, {380.0f, 70.0f}, 40.0f, &card.textInfoAgent);
    card.textInfo->singleLine = true;
    Platform::GameObject& track = Cell(details, "Progress", {0.0f, -320.0f}, {300.0f, 28.0f});
    auto& trackImage = track.AddComponent<Platform::UIImage>();
    trackImage.sprite = "panel";
    trackImage.color = {0.3f, 0.26f, 0.55f, 1.0f};
    Platform::GameObject& fill = Cell(track, "ProgressFill", {-150.0f, 0.0f}, {0.0f, 28.0f});
    auto& fillImage = fill.AddComponent<Platform::UIImage>();
    fillImage.sprite = "panel";
    fillImage.color = {0.62f, 0.52f, 1.0f, 1.0f};
    card.progressBar = track.GetComponent<Platform::RectLayout>();
    card.progressFill = fill.GetComponent<Platform::RectLayout>();

    // An unlocked card not worn: the word that says a tap wears it.
    LocalizationAgent* chooseAgent = nullptr;
    card.textChoose = &Label(details, "TextChoose", {0.0f, -270.0f}, {380.0f, 80.0f}, 40.0f, &chooseAgent);
    card.textChoose->color = {0.78f, 0.72f, 1.0f, 1.0f};
    card.textChoose->singleLine = true;
    chooseAgent->SetKey("UI_CHOOSE");

    Platform::GameObject& price = Cell(root, "TextPrice", {0.0f, -350.0f}, {300.0f, 60.0f});
    card.textPrice = &price.AddComponent<Platform::UIText>();
    card.buttonBuy = &Button(root, "ButtonBuy", {0.0f, -330.0f}, card, [](BallShopCard& c) { c.OnButtonBuy(); });
    card.buttonUse = &Button(root, "ButtonUse", {0.0f, -330.0f}, card, &ChooseWithChime);

    // The card in use: a badge in its corner and the words under its name.
    Platform::GameObject& badge = Cell(details, "ImageInUse", {130.0f, 330.0f}, {120.0f, 120.0f});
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

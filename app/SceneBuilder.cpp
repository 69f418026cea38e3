// The one scene: camera, the game's managers, the ball, the interface panels and their state machines.
// Values here are the scene's own tuning; the components keep their construction defaults.
#include "app/SceneBuilder.h"

#include "app/AdOverlay.h"
#include "app/AmbientRest.h"
#include "app/BackdropCover.h"
#include "app/HistoryPanelBuilder.h"
#include "app/LaunchFade.h"
#include "app/OwnAnswersPanelBuilder.h"
#include "app/ReducedMotion.h"
#include "app/RevealChime.h"
#include "app/SceneData.h"
#include "app/StoreNotice.h"
#include "app/UiFactory.h"
#include "audio/AudioManager.h"
#include "core/GameManager.h"
#include "effects/BeautifulTextString.h"
#include "effects/CanvasFullscreenEffects.h"
#include "effects/DiveEffect.h"
#include "effects/EffectComponents.h"
#include "effects/ShakeEffect.h"
#include "gameplay/AnswersHandler.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/InputManager.h"
#include "gameplay/Player.h"
#include "localization/LocalizationAgent.h"
#include "localization/LocalizationManager.h"
#include "platform/AudioClipLoader.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "services/AdsController.h"
#include "services/LinksManager.h"
#include "services/RateManager.h"
#include "shop/BallCatalogueFile.h"
#include "shop/BallsContentHolder.h"
#include "shop/PanelBallsHandler.h"
#include "shop/ShopCardPrefab.h"
#include "shop/ShopCardRow.h"
#include "ui/AboutHandler.h"
#include "ui/ButtonToggleAudio.h"
#include "ui/ButtonToggleShakeInput.h"
#include "ui/ButtonToggleVibration.h"
#include "ui/GameStateParametersManager.h"
#include "ui/SkinUnlockNotice.h"
#include "ui/StateHooks.h"
#include "ui/UI_Manager.h"

namespace Lumora::App {

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;

constexpr const char* kPanelFallback = R"({"name": "Panel", "entry": "Shown",
    "parameters": [{"name": "Hide", "type": "trigger"}, {"name": "Reset", "type": "trigger"}],
    "states": [{"name": "Shown"}]})";
constexpr const char* kMenuFallback = R"({"name": "Menu", "entry": "GameplayMain",
    "parameters": [{"name": "ShowTutorial", "type": "trigger"}],
    "states": [{"name": "GameplayMain", "hooks": [{"type": "StateBehaviour", "stateName": "GameplayMain"}]}]})";

// Opaque: a panel opened over another, or over the game, hides what lies below instead of showing a ghost of it.
const Color kPanelColor{0.09f, 0.07f, 0.2f, 1.0f};
const Color kDestructiveButton{0.82f, 0.2f, 0.26f, 1.0f};
// A destructive action that is not the panel's purpose: 6:1 between the words and the face.
const Color kQuietDestructiveButton{0.36f, 0.12f, 0.2f, 1.0f};
const Color kQuietDestructiveText{1.0f, 0.62f, 0.66f, 1.0f};

// As large as the ball's window allows (its corners just inside the rim).
constexpr float kTriangleScale = 0.64f;

// The canvas the interface is laid out on, in its own units (a portrait phone's pixels): the panels and
// the layers over everything fill it.
const UiBox kWholeCanvas{{0.5f, 0.5f}, {}, {1080.0f, 1920.0f}};
// A panel's back, inside the canvas with a margin; the Delete confirmation covers it the same.
const UiBox kPanelBack{{0.5f, 0.5f}, {}, {980.0f, 1500.0f}};
// A panel's way out, at the foot of its back.
const UiBox kPanelClose{{0.5f, 0.5f}, {0.0f, -640.0f}, {440.0f, 140.0f}};
// A panel's title line.
const Vector2 kTitleSize{900.0f, 120.0f};
// The top bar's round buttons, each this far in from its corner.
const Vector2 kCornerButton{140.0f, 140.0f};
constexpr float kCornerInset = 110.0f;

struct Builder {
    Platform::Engine& engine;
    SceneData data;
    SceneHandles handles;
    GameObject* systems = nullptr;
    GameObject* canvas = nullptr;

    void SetTrigger(const std::string& name) {
        if (GameStateParametersManager::Instance) GameStateParametersManager::Instance->SetTrigger(name);
    }
    static void SetPanelTrigger(GameObject& panel, const std::string& name) {
        if (auto* machine = panel.GetComponent<Platform::StateMachine>()) machine->SetTrigger(name);
    }
    static void HidePanel(GameObject& panel) { SetPanelTrigger(panel, "Hide"); }
    // The delete confirmation at once (a click that follows in the same frame finds it), and the
    // settings panel's machine in the state that says so.
    static void ShowConfirm(GameObject& settings, bool shown) {
        if (Platform::Transform* confirm = settings.transform().Find("DeleteConfirmPanel"))
            confirm->gameObject().SetActive(shown);
        SetPanelTrigger(settings, shown ? "ShowConfirm" : "HideConfirm");
    }

    void RegisterTypes() {
        RegisterStateHooks(engine.stateHooks());
        RegisterEffectComponents(engine.components());
        auto& mixer = engine.audioMixer();
        mixer.AddGroup("Master");
        mixer.AddGroup("Master/Music");
        mixer.AddGroup("Master/SFX");
    }

    void BuildCamera() {
        GameObject& object = engine.scene().CreateObject("Main Camera");
        object.transform().localPosition = {0.0f, 0.0f, -10.0f};
        auto& camera = object.AddComponent<Platform::Camera>();
        camera.orthographicSize = 5.0f;
    }

    void BuildSystems() {
        systems = &engine.scene().CreateObject("Systems", nullptr, false);
        systems->AddComponent<GameManager>();
        auto& input = systems->AddComponent<InputManager>();
        input.cooldownPeriod = 1.0f;
        auto& answers = systems->AddComponent<OrvaneGames::Lumora::AnswersHandler>();
        answers.answerList = data.Answers();
        systems->AddComponent<GameStateParametersManager>();
        auto& localization = systems->AddComponent<LocalizationManager>();
        localization.languageSequence = data.LanguageSequence();
        localization.missingSprite = "missing";
        systems->AddComponent<UI_Manager>();
        auto& shop = systems->AddComponent<BallsContentHolder>();
        shop.SetCatalogue(OrvaneGames::LoadBallCatalogue(data.Read("Shop/BallCatalogue.json")));
        systems->AddComponent<RateManager>();
        systems->AddComponent<LinksManager>();
        systems->AddComponent<AdsController>();
        BuildAudio(*systems);
    }

    void BuildAudio(GameObject& parent) {
        auto& audio = parent.AddComponent<AudioManager>();
        audio.mainMixer = &engine.audioMixer();
        GameObject& music = parent.CreateChild("Music");
        auto& musicSource = music.AddComponent<Platform::AudioSource>();
        auto groups = engine.audioMixer().FindMatchingGroups("Master/Music");
        if (!groups.empty()) musicSource.outputAudioMixerGroup = groups.front();
        audio.musicSource = &musicSource;
        // A sound that is not among the resources (the browser's first download leaves the sounds out:
        // nothing may sound there before the page is touched) comes from the raw assets after the
        // first frame, the interface's short ones first. An effect asked for before it is there is
        // left out; a track plays once it is there.
        auto& later = music.AddComponent<Platform::AudioClipLoader>();
        for (const char* effect : {"ButtonClick", "PanelOpen", "PanelClose", "AnswerReveal", "SkinChosen"}) {
            const std::string path = AudioManager::soundsPath + effect;
            if (engine.resources().LoadAudio(path)) continue;
            engine.resources().Provide(
                path, later.Request(Platform::RawAssets::PathJoin(engine.rawAssets().folder(),
                                                                  std::string("Sounds/") + effect + ".ogg"),
                                    effect));
        }
        for (const char* track : {"MistyPads", "MoonArpeggio", "StarBells"}) {
            if (auto clip = engine.resources().LoadAudio(std::string(AudioManager::musicPath) + track))
                audio.musicTracks.push_back(clip);
            else
                audio.musicTracks.push_back(later.Request(
                    Platform::RawAssets::PathJoin(engine.rawAssets().folder(), std::string("Music/") + track + ".ogg"),
                    track));
        }
    }

    void BuildGameplay() {
        GameObject& gameplay = engine.scene().CreateObject("Gameplay", nullptr, false);
        GameObject& anchor = gameplay.CreateChild("BackgroundAnchor");
        GameObject& ball = gameplay.CreateChild("Ball");
        handles.ball = &ball;
        auto& body = ball.AddComponent<Platform::Rigidbody>();
        body.angularDrag = 0.6f;  // a flick coasts for a second or two
        auto& collider = ball.AddComponent<Platform::SphereCollider>();
        collider.radius = 0.5f;
        auto& mesh = ball.AddComponent<Platform::MeshRenderer>();
        mesh.mesh = "sphere";
        GameObject& glass = BuildGlass(ball);

        GameObject& holder = ball.CreateChild("TriangleHolder");
        holder.transform().localPosition = {0.0f, 0.0f, -0.32f};
        auto& sprite = BuildTriangle(holder);
        GameObject& answerHolder = holder.CreateChild("AnswerHolder");
        GameObject& answer = BuildAnswer(answerHolder);

        ball.AddComponent<RevealChime>();
        auto& player = ball.AddComponent<OrvaneGames::Lumora::Player>();
        // The ball is the game screen's control too, first for the keyboard and a screen reader; the
        // pointer presses the ball itself.
        auto& ask = ball.AddComponent<Platform::UIButton>();
        ask.focusOrder = -1;
        ask.defaultFocus = true;
        ask.onClick.Add(&ask, [&player] { player.Ask(); });
        AddAccessibleLabel(ask, "UI_ASK");
        player.ballCollider = &collider;
        player.ballRigidbody = &body;
        player.ballMeshRenderer = &mesh;
        player.triangleHolder = &holder;
        player.triangle = &sprite.gameObject();
        player.answerHolder = &answerHolder;
        player.answerObj = &answer;
        player.glass = &glass;
        TimeTheReveal(player);
        BuildPlayArea(gameplay, player, anchor);
    }

    static GameObject& BuildGlass(GameObject& ball) {
        GameObject& glass = ball.CreateChild("Glass");
        glass.transform().localScale = {1.06f, 1.06f, 1.06f};
        auto& glassMesh = glass.AddComponent<Platform::MeshRenderer>();
        glassMesh.mesh = "sphere";
        glassMesh.transparent = true;
        auto glassMaterial = std::make_shared<Platform::Material>();
        glassMaterial->name = "Glass";
        glassMaterial->shader = "glass";
        glassMaterial->color = {0.8f, 0.85f, 1.0f, 0.22f};
        glassMesh.materials = {glassMaterial};
        return glass;
    }

    // The triangle in its holder, and the holder's dive.
    static Platform::SpriteRenderer& BuildTriangle(GameObject& holder) {
        GameObject& triangle = holder.CreateChild("Triangle");
        triangle.transform().localScale = {kTriangleScale, kTriangleScale, kTriangleScale};
        auto& sprite = triangle.AddComponent<Platform::SpriteRenderer>();
        sprite.sprite = "triangle";
        sprite.color = {0.25f, 0.3f, 0.9f, 1.0f};
        auto& dive = holder.AddComponent<DiveEffect>();
        dive.objTransform = &holder.transform();
        dive.sRenderer = &sprite;
        // Away into the depth of the ball with a tilt, then back.
        dive.diveZ = true;
        dive.maxDistanceZ = 0.12f;
        dive.alwaysMaxZ = true;
        dive.noSignChangeZ = true;
        dive.diveX = true;
        dive.maxDistanceX = 0.06f;
        dive.diveY = true;
        dive.maxDistanceY = 0.06f;
        dive.diveRotZ = true;
        dive.maxAngleRotZ = 90.0f;
        dive.alwaysMaxRotZ = true;
        dive.diveScale = {0.3f, 0.3f, 0.3f};
        dive.curveZ = Platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
        // The turn eases out steeply (2t^3 - 5t^2 + 4t): flung round at once on the way down, and on the
        // way back upright halfway through the return, when the new letters begin, then settling after
        // a slight overswing (4%).
        dive.curveRotZ = Platform::AnimationCurve({{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
        return sprite;
    }

    GameObject& BuildAnswer(GameObject& answerHolder) {
        GameObject& answer = answerHolder.CreateChild("Answer");
        // On the triangle's centroid, inside the triangle drawn 0.86 of the sprite wide: the lines follow
        // its edges, a little in from them; more than three lines shrink, down to 9 pt type on a 390 pt
        // wide phone, where a word too long for its line is hyphenated.
        answer.transform().localPosition = {0.0f, 0.0f, -0.01f};
        auto& text = answer.AddComponent<Platform::TextMesh>();
        constexpr float kTriangleSide = 0.86f * kTriangleScale, kTextInset = 0.86f;
        text.shape = Platform::TextMesh::Shape::TriangleDown;
        text.width = kTriangleSide * kTextInset;
        text.height = kTriangleSide * 0.8660254f * kTextInset;
        text.fontSize = 0.09f;
        text.minFontSize = 0.047f;
        text.maxLines = 3;
        handles.answerDisplay = &text;
        auto& agent = answer.AddComponent<LocalizationAgent>();
        agent.SetKey("ANSWER_PROMPT");
        auto& appear = answer.AddComponent<BeautifulTextString>();
        appear.animateAppear = true;
        appear.appearZoneLength = 0.35f;
        return answer;
    }

    // An answer within about a second of the ask, and the next question taken right after it: the old
    // text goes at once while the triangle dives for 0.6 s, the new text begins 0.5 s into the 1 s
    // return, once the triangle is nearly upright (about 1.17 s after the ask), and is whole by about
    // 1.92 s.
    static void TimeTheReveal(OrvaneGames::Lumora::Player& player) {
        player.timeHideTextDelay = 0.0f;
        player.timeHideText = 0.3f;
        player.timeHideTriangle = 0.6f;
        player.timeAppearTextDelay = 0.5f;
        player.timeAppearText = 0.6f;
        player.timeAppearTriangle = 1.0f;
        player.restTime = 1.5f;
        player.returnTime = 1.0f;
        player.returnCurve = Platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    }

    void BuildPlayArea(GameObject& gameplay, OrvaneGames::Lumora::Player& player, GameObject& anchor) {
        auto& layout = systems->AddComponent<OrvaneGames::Lumora::GamePlayManager>();
        layout.gameplayObj = &gameplay;
        layout.player = &player;
        layout.backgroundAnchor = &anchor.transform();
        // A play area taller than wide: the ball takes most of a phone's width, so the answer is big.
        layout.ratioWidthToHeight = 0.8f;
        layout.gapHorizontal = 0.08f;
        layout.gapVertical = 0.2f;
        layout.ratioGapTopBot = 0.45f;
    }

    GameObject& MakePanel(const std::string& name, const std::string& machineFile) {
        GameObject& panel = MakeUiObject(*canvas, name, kWholeCanvas, false);
        panel.AddComponent<Platform::CanvasGroup>();
        auto& machine = panel.AddComponent<Platform::StateMachine>();
        data.LoadStateMachine(machine, machineFile, engine.stateHooks(), kPanelFallback);
        MakeImage(panel, name + "Back", kPanelBack, "panel", kPanelColor);
        return panel;
    }

    void BuildInterface() {
        canvas = &engine.scene().CreateObject("Canvas", nullptr, false);
        canvas->AddComponent<Platform::RectLayout>().size = kWholeCanvas.size;
        GameObject& overlay = BuildTopBar();

        GameObject& settings = MakePanel("MenuSettings", "Scene/SettingsPanelStateMachine.json");
        GameObject& shop = MakePanel("MenuShop", "Scene/ShopPanelStateMachine.json");
        GameObject& about = MakePanel("MenuAbout", "Scene/AboutPanelStateMachine.json");
        GameObject& ownAnswers = MakePanel("MenuOwnAnswers", "Scene/OwnAnswersPanelStateMachine.json");
        GameObject& tutorial = MakePanel("MenuTutorial", "Scene/TutorialPanelStateMachine.json");
        GameObject& rate = MakePanel("MenuRate", "Scene/RatePanelStateMachine.json");
        GameObject& quit = MakePanel("MenuQuit", "Scene/QuitPanelStateMachine.json");
        GameObject& history = MakePanel("MenuHistory", "Scene/HistoryPanelStateMachine.json");
        BuildHistoryPanel(history, [&history] { HidePanel(history); });

        BuildSettings(settings);
        BuildShop(shop);
        BuildAbout(about);
        BuildOwnAnswersPanel(ownAnswers, [&ownAnswers] { HidePanel(ownAnswers); });
        BuildTutorial(tutorial);
        BuildRate(rate);
        BuildQuit(quit);
        BuildAdverts();
        BuildStoreNotice();
        BuildLaunchFade();

        auto& menu = canvas->AddComponent<Platform::StateMachine>();
        data.LoadStateMachine(menu, "Scene/MenuStateMachine.json", engine.stateHooks(), kMenuFallback);
        handles.menuStateMachine = &menu;

        auto& ui = *UI_Manager::Instance;
        ui.canvasGameplayCurrent = &overlay;
        ui.menuSettings = &settings;
        ui.menuShop = &shop;
        ui.menuAbout = &about;
        ui.menuTutorial = &tutorial;
        ui.menuRate = &rate;
        ui.menuQuit = &quit;
        ui.menuOwnAnswers = &ownAnswers;
        ui.menuHistory = &history;
        ui.gameStateController = &menu;
        GameStateParametersManager::Instance->gameStateMachine = &menu;
    }

    // The gameplay overlay: the top bar, a round button in each corner.
    GameObject& BuildTopBar() {
        GameObject& overlay = MakeUiObject(*canvas, "GameplayOverlay", kWholeCanvas);
        AddAccessibleLabel(MakeButton(overlay, "SettingsButton",
                                      {{0.0f, 1.0f}, {kCornerInset, -kCornerInset}, kCornerButton}, "icon_settings", "",
                                      [this] { SetTrigger("ShowSettings"); }),
                           "UI_SETTINGS");
        auto& shopButton =
            MakeButton(overlay, "ShopButton", {{1.0f, 1.0f}, {-kCornerInset, -kCornerInset}, kCornerButton},
                       "icon_shop", "", [this] { SetTrigger("ShowShop"); });
        AddAccessibleLabel(shopButton, "UI_SHOP");
        BuildUnlockNotice(overlay, shopButton);
        BuildHistoryAndShareControls(overlay, handles.answerDisplay->gameObject(),
                                     [this] { SetTrigger("ShowHistory"); });
        return overlay;
    }

    // The first game's card sits below the ball, leaving it in full view, with a pointer up at it. Its
    // text speaks of the input at hand: a tap or a shake on a phone, a click or a key elsewhere.
    void BuildTutorial(GameObject& tutorial) {
        // The ball's glass ends about 335 canvas pixels below the centre, the advert begins about 790 below.
        constexpr float kCardTop = -400.0f, kCardHeight = 380.0f, kCardY = kCardTop - kCardHeight * 0.5f;
        if (auto* back = tutorial.transform().Find(tutorial.name + "Back")) {
            auto& box = *back->gameObject().GetComponent<Platform::RectLayout>();
            box.offset = {0.0f, kCardY};
            box.size = {940.0f, kCardHeight};
        }
        MakeImage(tutorial, "TutorialPointer", {{0.5f, 0.5f}, {0.0f, kCardTop + 25.0f}, {96.0f, 50.0f}}, "pointer",
                  {0.55f, 0.45f, 0.95f, 1.0f});
        MakeLabel(tutorial, "TutorialTitle", {{0.5f, 0.5f}, {0.0f, kCardTop - 55.0f}, {860.0f, 80.0f}},
                  "UI_TUTORIAL_TITLE", 60.0f);
        const char* text = engine.device().isMobile ? "UI_TUTORIAL_TEXT_PHONE" : "UI_TUTORIAL_TEXT_DESKTOP";
        MakeLabel(tutorial, "TutorialText", {{0.5f, 0.5f}, {0.0f, kCardTop - 155.0f}, {860.0f, 110.0f}}, text, 44.0f)
            .GetComponent<Platform::UITextMeshLabel>()
            ->balance = true;
        MakeButton(tutorial, "TutorialOk", {{0.5f, 0.5f}, {0.0f, kCardTop - 290.0f}, {440.0f, 130.0f}}, "button",
                   "UI_GOT_IT", [&tutorial] { HidePanel(tutorial); })
            .defaultFocus = true;
    }

    // The rate prompt: its main choice first, the quiet ones below it.
    static void BuildRate(GameObject& rate) {
        MakeLabel(rate, "RateTitle", {{0.5f, 0.5f}, {0.0f, 420.0f}, kTitleSize}, "UI_RATE_TITLE", 72.0f);
        GameObject& rateText =
            MakeLabel(rate, "RateText", {{0.5f, 0.5f}, {0.0f, 120.0f}, {860.0f, 360.0f}}, "UI_RATE_TEXT", 52.0f);
        rateText.GetComponent<Platform::UITextMeshLabel>()->balance = true;
        const std::pair<const char*, const char*> rateButtons[] = {
            {"Rate", "UI_RATE_YES"}, {"No", "UI_RATE_NO"}, {"Later", "UI_RATE_LATER"}};
        float y = -200.0f;
        for (const auto& [choice, key] : rateButtons) {
            const std::string answer = choice;
            auto& button = MakeButton(rate, std::string("Rate") + choice, {{0.5f, 0.5f}, {0.0f, y}, {560.0f, 140.0f}},
                                      "button", key, [answer] {
                                          if (RateManager::Instance) RateManager::Instance->ResponseRatePanel(answer);
                                      });
            if (answer != "Rate") StyleButton(button, kQuietButton);
            button.defaultFocus = answer == "Later";
            y -= 170.0f;
        }
    }

    void BuildQuit(GameObject& quit) {
        MakeLabel(quit, "QuitTitle", {{0.5f, 0.5f}, {0.0f, 260.0f}, {900.0f, 160.0f}}, "UI_QUIT_TITLE", 72.0f);
        // Stay is the main action and where the focus lands; Quit is the quiet one beside it.
        StyleButton(MakeButton(quit, "QuitYes", {{0.5f, 0.5f}, {-220.0f, -120.0f}, {380.0f, 150.0f}}, "button",
                               "UI_QUIT_YES", [this] { SetTrigger("ConfirmQuit"); }),
                    kQuietButton);
        MakeButton(quit, "QuitNo", {{0.5f, 0.5f}, {220.0f, -120.0f}, {380.0f, 150.0f}}, "button", "UI_QUIT_NO",
                   [&quit] { HidePanel(quit); })
            .defaultFocus = true;
    }

    // The simulated network's adverts, labelled as test adverts: a banner at the bottom while it is
    // shown, and an interstitial over everything with a control that closes it.
    void BuildAdverts() {
        GameObject& adBanner = MakeImage(*canvas, "AdBanner", {{0.5f, 0.0f}, {0.0f, 90.0f}, {960.0f, 150.0f}}, "panel",
                                         {0.85f, 0.86f, 0.92f, 0.95f});
        adBanner.SetActive(false);
        GameObject& bannerLabel =
            MakeLabel(adBanner, "AdBannerLabel", {{0.5f, 0.5f}, {}, {900.0f, 120.0f}}, "UI_AD_TEST", 48.0f);
        bannerLabel.GetComponent<Platform::UITextMeshLabel>()->color = {0.15f, 0.12f, 0.3f, 1.0f};
        GameObject& adInterstitial =
            MakeImage(*canvas, "AdInterstitial", kWholeCanvas, "white", {0.93f, 0.93f, 0.97f, 1.0f});
        adInterstitial.SetActive(false);
        GameObject& interstitialLabel =
            MakeLabel(adInterstitial, "AdInterstitialLabel", {{0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 200.0f}},
                      "UI_AD_TEST", 80.0f);
        interstitialLabel.GetComponent<Platform::UITextMeshLabel>()->color = {0.15f, 0.12f, 0.3f, 1.0f};
        auto& ads = canvas->AddComponent<AdOverlay>();
        ads.banner = &adBanner;
        ads.interstitial = &adInterstitial;
        MakeButton(adInterstitial, "AdClose", {{0.5f, 0.5f}, {0.0f, -300.0f}, {440.0f, 140.0f}}, "button", "UI_CLOSE",
                   [&ads] { ads.CloseInterstitial(); })
            .defaultFocus = true;
    }

    // A black overlay over everything: the screen opens from it at launch.
    // In a browser the page's loading screen gives way to the first frame; a fade from black after
    // it would only dim the game for a moment more. There the overlay waits, clear, for the quit.
    void BuildLaunchFade() {
        const bool pageOpens = engine.device().platform == Platform::RuntimePlatform::WebGLPlayer;
        GameObject& fade =
            MakeImage(*canvas, "Fade", kWholeCanvas, "white", Color::Black().WithAlpha(pageOpens ? 0.0f : 1.0f));
        auto& fullscreen = fade.AddComponent<CanvasFullscreenEffects>();
        fullscreen.fadeInOut = fade.GetComponent<Platform::UIImage>();
        fullscreen.fadeInOut->SetEnabled(!pageOpens);
        fullscreen.fadeInOutAlpha = pageOpens ? 0.0f : 1.0f;
        auto& launchFade = fade.AddComponent<LaunchFade>();
        launchFade.overlay = &fullscreen;
        launchFade.fadeIn = !pageOpens;
    }

    void BuildUnlockNotice(GameObject& overlay, Platform::UIButton& shopButton) {
        // A dot on the shop button's corner.
        GameObject& badge =
            MakeImage(shopButton.gameObject(), "ShopBadge", {{1.0f, 1.0f}, {-18.0f, -18.0f}, {44.0f, 44.0f}}, "button",
                      {1.0f, 0.36f, 0.45f, 1.0f});
        badge.SetActive(false);
        // Under the top bar (the history control sits between its corner buttons), clear of the ball.
        GameObject& message = MakeImage(overlay, "UnlockMessage", {{0.5f, 1.0f}, {0.0f, -265.0f}, {680.0f, 120.0f}},
                                        "panel", {0.24f, 0.2f, 0.48f, 0.95f});
        message.SetActive(false);
        auto& fade = message.AddComponent<Platform::CanvasGroup>();
        GameObject& text = MakeLabel(message, "UnlockMessageLabel", {{0.5f, 0.5f}, {}, {640.0f, 100.0f}},
                                     SkinUnlockNotice::messageKey, 40.0f);
        text.GetComponent<Platform::UITextMeshLabel>()->singleLine = true;
        auto& notice = overlay.AddComponent<SkinUnlockNotice>();
        notice.message = &fade;
        notice.messageAgent = text.GetComponent<LocalizationAgent>();
        notice.shopBadge = &badge;
        notice.shopButtonAgent = shopButton.gameObject().GetComponent<LocalizationAgent>();
        handles.unlockNotice = &notice;
    }

    void BuildSettings(GameObject& panel) {
        MakeLabel(panel, "SettingsTitle", {{0.5f, 0.5f}, {0.0f, 620.0f}, kTitleSize}, "UI_SETTINGS", 76.0f);
        const Color on = Color::White();
        const Color off{0.55f, 0.55f, 0.6f, 1.0f};
        // One column: labels share the left edge and keep to one line (shrinking if a language runs long),
        // controls share the right edge; every control is at least 130 canvas units (47 pt on a 390 pt
        // wide phone) tall.
        constexpr float kLeft = -400.0f, kRight = 400.0f, kLabelWidth = 540.0f, kRowHeight = 130.0f;
        float y = 470.0f;
        auto label = [&](const std::string& name, const std::string& key) {
            GameObject& object =
                MakeLabel(panel, name + "Label",
                          {{0.5f, 0.5f}, {kLeft + kLabelWidth * 0.5f, y}, {kLabelWidth, kRowHeight}}, key, 54.0f);
            auto* text = object.GetComponent<Platform::UITextMeshLabel>();
            text->alignLeft = true;
            text->singleLine = true;
            // A label that shrinks to fit its language takes the column's others with it.
            text->sizeGroup = "SettingsLabels";
        };
        auto row = [&](const std::string& name, const std::string& key) -> GameObject& {
            label(name, key);
            GameObject& button =
                MakeImage(panel, name, {{0.5f, 0.5f}, {kRight - 110.0f, y}, {220.0f, kRowHeight}}, "toggle_on", on);
            AddAccessibleLabel(button.AddComponent<Platform::UIButton>(), key);
            y -= 140.0f;
            return button;
        };
        auto bindClick = [](GameObject& object, std::function<void()> action) {
            auto* button = object.GetComponent<Platform::UIButton>();
            button->onClick.Add(button, [action = std::move(action)] {
                if (AudioManager::Instance) AudioManager::Instance->PlaySoundDefault("ButtonClick");
                action();
            });
        };
        for (const auto& [name, key, param] : {std::tuple{"MusicToggle", "UI_MUSIC", AudioParameter::MuteMusic},
                                               std::tuple{"SoundToggle", "UI_SOUND", AudioParameter::MuteSFX}}) {
            GameObject& object = row(name, key);
            auto& toggle = object.AddComponent<ButtonToggleAudio>();
            toggle.targetButtonImage = object.GetComponent<Platform::UIImage>();
            toggle.audioParam = param;
            toggle.activeSprite = "toggle_on";
            toggle.activeColor = on;
            toggle.mutedSprite = "toggle_off";
            toggle.mutedColor = off;
            bindClick(object, [&toggle] { toggle.Toggle(); });
        }
        // The vibration and shake-input switches share one shape.
        auto onOffToggle = [&]<class Toggle>(const char* name, const char* key, Toggle*) {
            GameObject& object = row(name, key);
            auto& toggle = object.AddComponent<Toggle>();
            toggle.targetButtonImage = object.GetComponent<Platform::UIImage>();
            toggle.activeSprite = "toggle_on";
            toggle.activeColor = on;
            toggle.disabledSprite = "toggle_off";
            toggle.disabledColor = off;
            bindClick(object, [&toggle] { toggle.Toggle(); });
        };
        onOffToggle("VibrationToggle", "UI_VIBRATION", static_cast<ButtonToggleVibration*>(nullptr));
        onOffToggle("ShakeToggle", "UI_SHAKE", static_cast<ButtonToggleShakeInput*>(nullptr));
        label("Language", "UI_LANGUAGE");
        auto& language = MakeButton(panel, "LanguageButton", {{0.5f, 0.5f}, {kRight - 160.0f, y}, {320.0f, kRowHeight}},
                                    "button", "UI_LANGUAGE_NAME", [] {
                                        if (LocalizationManager::Instance)
                                            LocalizationManager::Instance->NextLanguage();
                                    });
        StyleButton(language, kQuietButton);
        y -= 155.0f;
        // Two quiet buttons side by side: the player's own answers, and about.
        auto& own = MakeButton(panel, "OwnAnswersButton", {{0.5f, 0.5f}, {-205.0f, y}, {390.0f, kRowHeight}}, "button",
                               "UI_OWN_ANSWERS", [this] { SetTrigger("ShowOwnAnswers"); });
        StyleButton(own, kQuietButton);
        auto& about = MakeButton(panel, "AboutButton", {{0.5f, 0.5f}, {205.0f, y}, {390.0f, kRowHeight}}, "button",
                                 "UI_ABOUT", [this] { SetTrigger("ShowAbout"); });
        StyleButton(about, kQuietButton);
        // Set apart from the list (a row's gap below About and above Close) and as wide as the list, at a
        // secondary weight: dark red with light red words. It only opens the confirmation below, a state
        // of the panel's own machine (data/Scene/SettingsPanelStateMachine.json), so that the back key
        // closes it and leaves the settings open.
        y -= 185.0f;
        auto& erase = MakeButton(panel, "DeleteProgressButton", {{0.5f, 0.5f}, {0.0f, y}, {800.0f, kRowHeight}},
                                 "button", "UI_DELETE_PROGRESS", [&panel] { ShowConfirm(panel, true); });
        StyleButton(erase, kQuietDestructiveButton);
        for (const auto& child : erase.gameObject().children())
            if (auto* words = child->GetComponent<Platform::UITextMeshLabel>()) words->color = kQuietDestructiveText;
        MakeButton(panel, "CloseSettings", kPanelClose, "button", "UI_CLOSE", [&panel] {
            HidePanel(panel);
        }).defaultFocus = true;
        // The confirmation is drawn over the whole panel, so it comes last.
        handles.deleteConfirm = &BuildDeleteConfirm(panel);
    }

    // Asks before Delete progress erases anything: it says what goes, Keep is the main (and first)
    // choice, and only Delete erases. It covers the settings panel whole.
    GameObject& BuildDeleteConfirm(GameObject& settings) {
        GameObject& confirm = MakeImage(settings, "DeleteConfirmPanel", kPanelBack, "panel", kPanelColor);
        MakeLabel(confirm, "DeleteConfirmTitle", {{0.5f, 0.5f}, {0.0f, 420.0f}, {860.0f, 200.0f}}, "UI_DELETE_TITLE",
                  70.0f)
            .GetComponent<Platform::UITextMeshLabel>()
            ->balance = true;
        MakeLabel(confirm, "DeleteConfirmText", {{0.5f, 0.5f}, {0.0f, 80.0f}, {820.0f, 420.0f}}, "UI_DELETE_TEXT",
                  50.0f)
            .GetComponent<Platform::UITextMeshLabel>()
            ->balance = true;
        MakeButton(confirm, "DeleteConfirmKeep", {{0.5f, 0.5f}, {0.0f, -260.0f}, {600.0f, 150.0f}}, "button",
                   "UI_DELETE_KEEP", [&settings] { ShowConfirm(settings, false); })
            .defaultFocus = true;
        auto& erase = MakeButton(confirm, "DeleteConfirmDelete", {{0.5f, 0.5f}, {0.0f, -520.0f}, {480.0f, 130.0f}},
                                 "button", "UI_DELETE_YES", [&settings] {
                                     if (GameManager::Instance) GameManager::Instance->DeleteProgress();
                                     ShowConfirm(settings, false);
                                 });
        StyleButton(erase, kDestructiveButton);
        confirm.SetActive(false);
        return confirm;
    }

    void BuildAbout(GameObject& panel) {
        MakeLabel(panel, "AboutTitle", {{0.5f, 0.5f}, {0.0f, 560.0f}, kTitleSize}, "UI_ABOUT", 76.0f);
        GameObject& version =
            MakeLabel(panel, "VersionLabel", {{0.5f, 0.5f}, {0.0f, 360.0f}, {900.0f, 100.0f}}, "UI_VERSION", 50.0f);
        auto& about = panel.AddComponent<AboutHandler>();
        about.text1 = &version;
        const std::tuple<const char*, const char*, const char*> links[] = {
            {"PrivacyButton", "UI_PRIVACY", "urlPrivacyPolicy"},
            {"OurPageButton", "UI_OUR_PAGE", "urlVisitOrvane"},
            {"StorePageButton", "UI_STORE_PAGE", "url"}};
        float y = 120.0f;
        for (const auto& [name, key, target] : links) {
            const std::string linkTarget = target;
            StyleButton(MakeButton(panel, name, {{0.5f, 0.5f}, {0.0f, y}, {640.0f, 130.0f}}, "button", key,
                                   [linkTarget] {
                                       if (LinksManager::Instance) LinksManager::Instance->OpenURL(linkTarget);
                                   }),
                        kQuietButton);
            y -= 170.0f;
        }
        MakeButton(panel, "CloseAbout", kPanelClose, "button", "UI_BACK", [&panel] { HidePanel(panel); }).defaultFocus =
            true;
    }

    void BuildShop(GameObject& panel) {
        MakeLabel(panel, "ShopTitle", {{0.5f, 0.5f}, {0.0f, 620.0f}, kTitleSize}, "UI_SHOP", 76.0f);
        // Inside the panel's frame, so that the cards are clipped at its edges, not the screen's.
        GameObject& view = MakeUiObject(panel, "ShopScroll", {{0.5f, 0.5f}, {0.0f, 40.0f}, {920.0f, 900.0f}});
        auto& scroll = view.AddComponent<Platform::ScrollView>();
        GameObject& content = MakeUiObject(view, "ShopContent", {{0.5f, 0.5f}, {}, {920.0f, 900.0f}});
        // Near enough that a neighbour's face shows, by 100 of its 420 units; its ball and badge stay out of
        // view, and its words fade out as it leaves its place.
        content.AddComponent<ShopCardRow>().spacing = 150.0f;
        scroll.content = &content;
        handles.shopScroll = &scroll;
        auto& carousel = view.AddComponent<PanelBallsHandler>();
        carousel.scrollR = &scroll;
        auto& holder = *BallsContentHolder::Instance;
        holder.panelBallsHandler = &carousel;
        holder.ballShopScrollContent = &content;
        holder.ballShopCardTemplate = MakeShopCardPrefab();
        GameObject& page = MakeUiObject(panel, "ShopPage", {{0.5f, 0.5f}, {0.0f, -470.0f}, {400.0f, 70.0f}});
        auto& pageLabel = page.AddComponent<Platform::UITextMeshLabel>();
        pageLabel.fontSize = 44.0f;
        pageLabel.singleLine = true;
        pageLabel.color = {0.75f, 0.72f, 0.9f, 1.0f};
        carousel.pageLabel = &pageLabel;
        MakeButton(panel, "CloseShop", kPanelClose, "button", "UI_CLOSE", [this] {
            SetTrigger("HideShop");
        }).defaultFocus = true;
    }

    // Over everything but the launch fade: a save that cannot be made is told to the player.
    void BuildStoreNotice() {
        GameObject& notice = MakeUiObject(*canvas, "StoreNotice", kWholeCanvas, false);
        notice.AddComponent<Platform::CanvasGroup>();
        MakeImage(notice, "StoreNoticeShade", kWholeCanvas, "white", {0.0f, 0.0f, 0.0f, 0.6f});
        // A shade lighter than the panels, so that it stands apart from one it opens over.
        MakeImage(notice, "StoreNoticeBack", {{0.5f, 0.5f}, {}, {940.0f, 820.0f}}, "panel",
                  {0.16f, 0.13f, 0.34f, 1.0f});
        GameObject& text =
            MakeLabel(notice, "StoreNoticeText", {{0.5f, 0.5f}, {0.0f, 110.0f}, {820.0f, 460.0f}}, "", 52.0f);
        text.GetComponent<Platform::UITextMeshLabel>()->balance = true;
        auto& component = canvas->AddComponent<StoreNotice>();
        component.panel = &notice;
        component.text = text.GetComponent<LocalizationAgent>();
        auto& button = MakeButton(notice, "StoreNoticeClose", {{0.5f, 0.5f}, {0.0f, -260.0f}, {440.0f, 140.0f}},
                                  "button", "UI_CLOSE", [&component] { component.Press(); });
        button.defaultFocus = true;
        if (auto* label = button.gameObject().transform().Find("StoreNoticeCloseLabel"))
            component.buttonText = label->gameObject().GetComponent<LocalizationAgent>();
    }

    void BuildDecor() {
        // A slow wobble of the backdrop's stars, so the scene breathes while it waits.
        GameObject& decor = engine.scene().CreateObject("Decor");
        decor.transform().localPosition = {0.0f, 0.0f, 5.0f};
        GameObject& stars = decor.CreateChild("Stars");
        auto& starsSprite = stars.AddComponent<Platform::SpriteRenderer>();
        starsSprite.sprite = "stars";
        starsSprite.color = {1.0f, 1.0f, 1.0f, 0.6f};
        stars.transform().localScale = {24.0f, 24.0f, 1.0f};
        stars.AddComponent<BackdropCover>().minimumScale = 24.0f;
        auto& wobble = stars.AddComponent<ShakeEffect>();
        wobble.objTransform = &stars.transform();
        wobble.shakeRotZ = true;
        wobble.periodBaseRotZ = 9.0f;
        wobble.maxAngleRotZ = 3.0f;
        stars.AddComponent<AmbientRest>().wobble = &wobble;
    }
};

}  // namespace

SceneHandles BuildScene(Platform::Engine& engine, const std::string& dataFolder) {
    Builder b{engine, SceneData(dataFolder), {}};
    b.RegisterTypes();
    b.BuildCamera();
    b.BuildSystems();
    // The managers wake first, so that every other object finds them published.
    b.systems->SetActive(true);
    b.BuildGameplay();
    b.BuildInterface();
    b.BuildDecor();
    engine.scene().Find("Gameplay", true)->SetActive(true);
    b.canvas->SetActive(true);
    // Interstitials come between games: each return to the game from a menu may show one when due.
    if (b.handles.menuStateMachine) {
        auto entries = std::make_shared<int>(0);
        // A confirmation left open closes when the menu changes screen: the next visit starts on the
        // settings themselves.
        b.handles.menuStateMachine->onStateEnter.push_back([confirm = b.handles.deleteConfirm](const std::string&) {
            auto* settings =
                confirm && confirm->parent() ? confirm->parent()->GetComponent<Platform::StateMachine>() : nullptr;
            if (settings && settings->currentStateName() == "Confirming") settings->SetTrigger("HideConfirm");
        });
        b.handles.menuStateMachine->onStateEnter.push_back([entries](const std::string& state) {
            if (state != "GameplayMain") return;
            if (++*entries > 1 && GameManager::Instance) GameManager::Instance->InterstitialAdShow();
        });
    }
    if (engine.device().reducedMotion) ApplyReducedMotion(engine);
    engine.scene().loadTime = engine.time().time;
    return b.handles;
}

}  // namespace Lumora::App

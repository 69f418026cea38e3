// The ball in the app's own scene: taps against drags, the mobile slow-down, the spin and its return to rest,
// the reveal's pace, and the first game's card that points at the ball in the words of the device at hand.
#include <gtest/gtest.h>

#include "DriverFixture.h"
#include "app/SceneBuilder.h"
#include "core/GameManager.h"
#include "gameplay/GamePlayManager.h"
#include "gameplay/Player.h"
#include "localization/LocalizationAgent.h"
#include "localization/LocalizationManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Store.h"
#include "platform/UI.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "shop/BallsContentHolder.h"

namespace {

using DriverTest = LumoraTest::DriverTest;
using OrvaneGames::Lumora::Player;

// Traces both sides of the limit with the script's drag amounts. On a desktop 0.8 gives 0.8 * 6 =
// 4.8, a tap, and 0.5 with -0.35 gives 0.85 * 6 = 5.1, a drag. On a phone 2.0 * 2.4 = 4.8 still
// asks and 2.1 * 2.4 = 5.04 does not. A change to the speed or to the limit means choosing these
// amounts again.
TEST_F(DriverTest, ATapToleratesLittleMovementScaledOnMobiles) {
    struct Case {
        Platform::RuntimePlatform platform;
        const char* drag;
        bool asks;
    };
    // dragDistance = (|dx| + |dy|) * rotationSpeed: 6 on a desktop, 2.4 on a phone; a tap needs less than 5.
    const Case cases[] = {{Platform::RuntimePlatform::Other, "drag 0.8 0 1", true},
                          {Platform::RuntimePlatform::Other, "drag 0.5 -0.35 2", false},
                          {Platform::RuntimePlatform::Android, "drag 2.0 0 1", true},
                          {Platform::RuntimePlatform::Android, "drag 1.1 1.0 4", false}};
    for (const auto& c : cases) {
        // The store file outlives a run, so it is removed to make each case a first start again,
        // with the tutorial there for the script to get past.
        std::filesystem::remove(options.engine.storePath);
        options.engine.platform = c.platform;
        const std::string out = Run(kPastTutorial + c.drag + "\nframes 2\nprint state\nquit\n");
        const bool waiting = out.find("gameplay=WaitingForAnswer") != std::string::npos;
        EXPECT_EQ(waiting, c.asks) << c.drag << "\n" << out;
    }
}

// Builds the app's scene on a headless engine and steps it by hand, without the scripted driver,
// so that tests can read and set the ball's fields between frames. The player and camera pointers
// belong to the current engine's scene: a test that replaces the engine has to fetch them again
// before it calls BallOnScreen or Drag.
class BallInSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options o;
        o.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(o);
        // Stored values go in before BuildScene, so that the scene already finds them when it
        // starts.
        engine->store().SetInt("GameStartCount", 3);  // no tutorial
        engine->store().SetString("RateUsStatus", "BannedToShow");
        handles = Lumora::App::BuildScene(*engine, o.dataFolder);
        Frames(3);
        player = Player::Instance;
        ASSERT_NE(player, nullptr);
        camera = engine->scene().mainCamera();
    }
    // The step is fixed at 1/60 s, which lets the tests turn times into frame counts: 1.5 s is 90
    // frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    Platform::Vector2 BallOnScreen() const {
        const auto p = camera->WorldToScreenPoint(player->transform().position());
        return {p.x, p.y};
    }
    // The axes are the whole drag's movement, split evenly over the frames: {3, 1} over 10 frames
    // moves by {0.3, 0.1} in each. The pointer's position stays on the ball and the movement
    // travels in the delta, so the release point can be chosen freely. The press shares a frame
    // with the first move and the release takes one more, so a drag of 10 frames advances the
    // engine by 11.
    void Drag(Platform::Vector2 axes, int frames, Platform::Vector2 releaseAt) {
        engine->input().QueuePointerDown(BallOnScreen());
        for (int i = 0; i < frames; ++i) {
            engine->input().QueuePointerMove(BallOnScreen(), {axes.x / frames, axes.y / frames});
            Frames(1);
        }
        engine->input().QueuePointerUp(releaseAt);
        Frames(1);
    }

    std::unique_ptr<Platform::Engine> engine;
    Lumora::App::SceneHandles handles;
    Player* player = nullptr;
    Platform::Camera* camera = nullptr;
};

TEST_F(BallInSceneTest, TheBallSitsOnTheAnchorAtHalfThePlayAreaHeight) {
    EXPECT_EQ(GameManager::Instance->GetCurrentGameState(), GameplayState::Playing);
    EXPECT_TRUE(player->isSubscribedToInput);
    EXPECT_TRUE(player->ballMeshRenderer->enabled());
    auto* layout = OrvaneGames::Lumora::GamePlayManager::Instance;
    EXPECT_FLOAT_EQ(player->transform().localScale.x, layout->GetScaleFactor() * 0.5f);
    // The height is compared exactly, as the ball has to take the anchor's own value; the position
    // across the screen goes through the camera's projection and gets a pixel of tolerance.
    EXPECT_EQ(player->transform().position().y, layout->GetBackgroundAnchorPosition().y);
    EXPECT_NEAR(BallOnScreen().x, 540.0f, 1.0f) << "centred on a 1080 px wide screen";
}

TEST_F(BallInSceneTest, ADragSpinsTheBallAndItReturnsToRest) {
    struct Case {
        const char* name;
        float restTime, returnTime;
        int framesToRest;  // after the release
        GameplayState afterRelease;
    };
    // Both cases run on one scene and their order matters: the second ends with a question asked,
    // and the first expects the game to be Playing after its release.
    const Case cases[] = {
        // 1.5 s of free spin and 1 s of return along the curve.
        {"the scene's times", 1.5f, 1.0f, 180, GameplayState::Playing},
        // The component's own times of 0: the spin ends in the release frame, no lasting turn. The cycle
        // then ends in every frame of the drag too, and each end clears the drag distance, so the release
        // counts as a tap.
        {"times of 0", 0.0f, 0.0f, 0, GameplayState::WaitingForAnswer},
    };
    const Platform::Quaternion rest = player->defaultRotation;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        player->restTime = c.restTime;
        player->returnTime = c.returnTime;
        // At the desktop speed this drag measures (3 + 1) * 6 = 24, far over the tap limit of 5,
        // so a release on the ball asks nothing unless the distance has been cleared.
        Drag({3.0f, 1.0f}, 10, BallOnScreen());
        EXPECT_EQ(GameManager::Instance->GetCurrentGameState(), c.afterRelease);
        // Half a second after the release falls within the 1.5 s of free spin. The return is due
        // after 2.5 s, or 150 frames, so the 180 frames leave 30 to spare. With times of 0 there
        // is no spin to look at and the checks below follow the release directly.
        if (c.framesToRest > 30) {
            Frames(30);
            EXPECT_GT(Platform::Quaternion::Angle(player->transform().localRotation, rest), 5.0f) << "it spins freely";
            Frames(c.framesToRest - 30);
        }
        EXPECT_FALSE(player->isRotated);
        // The comparison is exact: the return has to end on the rest rotation itself, not merely
        // close to it. The body's angular velocity must be zero as well, or the ball would turn
        // away again in the 30 frames that follow.
        EXPECT_EQ(player->transform().localRotation, rest);
        EXPECT_EQ(player->ballRigidbody->angularVelocity, (Platform::Vector3{}));
        Frames(30);
        EXPECT_EQ(player->transform().localRotation, rest) << "and it stays there";
    }
}

TEST_F(BallInSceneTest, ReleasingAwayFromTheBallNeverAsks) {
    // The movement measures 0.1 * 6 = 0.6, short enough for a tap, so the release point away from
    // the ball is what keeps the question from being asked.
    Drag({0.1f, 0.0f}, 1, {10.0f, 10.0f});
    EXPECT_EQ(GameManager::Instance->GetCurrentGameState(), GameplayState::Playing);
}

TEST_F(BallInSceneTest, TheMobileSlowDownIsAppliedOncePerRun) {
    // The fixture's player and camera go with this engine. The test does not fetch them again, so
    // it reads Player::Instance from here on and stays away from BallOnScreen and Drag.
    engine.reset();
    Platform::Headless::Options o;
    o.dataFolder = LUMORA_TEST_DATA;
    o.platform = Platform::RuntimePlatform::Android;
    engine = Platform::Headless::CreateEngine(o);
    engine->store().SetInt("GameStartCount", 3);
    Lumora::App::BuildScene(*engine, o.dataFolder);
    Frames(3);
    EXPECT_FLOAT_EQ(Player::Instance->rotationSpeed, 2.4f);
    // Each new game is a chance to apply the factor of 0.4 again: 6 becomes 2.4 once, but a repeat
    // would give 0.96 and the next 0.384.
    GameManager::Instance->StartANewGame();
    GameManager::Instance->StartANewGame();
    EXPECT_FLOAT_EQ(Player::Instance->rotationSpeed, 2.4f);
}

TEST_F(BallInSceneTest, ATapDuringTheRevealStartsNothing) {
    // Press and release are queued for the same frame with no movement between them, so the drag
    // distance cannot turn this into a drag.
    auto tap = [&] {
        engine->input().QueuePointerDown(BallOnScreen());
        engine->input().QueuePointerUp(BallOnScreen());
        Frames(1);
    };
    tap();
    ASSERT_EQ(GameManager::Instance->GetCurrentGameState(), GameplayState::WaitingForAnswer);
    Frames(60);
    // This tap comes one second into the reveal. The six seconds after it leave time for the
    // reveal to finish, and a second one started here would show up in the count of answers.
    tap();
    Frames(6 * 60);
    EXPECT_EQ(GameManager::Instance->GetCurrentGameState(), GameplayState::Playing);
    EXPECT_EQ(engine->store().GetInt("AnswersShown"), 1) << "one reveal, not two";
}

TEST_F(BallInSceneTest, TheNewAnswersLettersArriveOnceTheTriangleIsNearlyUpright) {
    Platform::GameObject* holder = engine->scene().Find("TriangleHolder", true);
    ASSERT_NE(holder, nullptr);
    // The upright rotation and the prompt are taken before the tap, because the reveal changes
    // both the holder's rotation and the displayed text.
    const Platform::Quaternion upright = holder->transform().localRotation;
    const std::string prompt = handles.answerDisplay->text;
    // Whether any letter of the new answer shows, and whether all show fully: the alpha of the colour
    // tag before each letter (the reveal writes one before the first).
    const auto shown = [&](bool& all) {
        const std::string& text = handles.answerDisplay->text;
        std::string plain;
        bool any = false;
        all = true;
        int alpha = 255;
        for (std::size_t i = 0; i < text.size();) {
            // A tag has the form <color=#RRGGBBAA> and is 17 characters long: 8 up to the hash, 8
            // hex digits and the closing bracket. Alpha is the two digits at offset 14, so a tag
            // ending in 80> gives the letters after it an alpha of 128, until the next tag.
            if (text.compare(i, 8, "<color=#") == 0 && i + 17 <= text.size()) {
                alpha = std::stoi(text.substr(i + 14, 2), nullptr, 16);
                i += 17;
                continue;
            }
            const char c = text[i++];
            plain += c;
            // Spaces have nothing to show, and bytes of the form 10xxxxxx continue a UTF-8 letter
            // whose first byte was already counted.
            if (c == ' ' || (static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
            any = any || alpha > 0;
            all = all && alpha == 255;
        }
        // The old prompt may still be fully visible early in the reveal. With the tags taken out
        // it equals the saved text, and then it counts neither as a first letter nor as a whole
        // answer.
        if (plain == prompt) all = false;
        return plain != prompt && any;
    };
    engine->input().QueuePointerDown(BallOnScreen());
    engine->input().QueuePointerUp(BallOnScreen());
    Frames(1);
    ASSERT_EQ(GameManager::Instance->GetCurrentGameState(), GameplayState::WaitingForAnswer);
    // Here -1 means not seen yet. The search gives up after 150 frames, or 2.5 s, and a value
    // still at -1 then fails the assertions below.
    int first = -1, whole = -1;
    float tiltAtFirst = 0.0f;
    for (int frame = 1; frame <= 150 && whole < 0; ++frame) {
        bool all = false;
        // The text is read before the engine steps, so frame 1 sees what the asking frame left
        // behind. The tilt is read in the same pass as the first letter, so the two belong to one
        // moment.
        const bool any = shown(all);
        if (first < 0 && any) {
            first = frame;
            tiltAtFirst = Platform::Quaternion::Angle(holder->transform().localRotation, upright);
        }
        if (all) whole = frame;
        Frames(1);
    }
    // Frame n is n/60 s after the ask.
    ASSERT_GT(first, 0);
    EXPECT_LE(tiltAtFirst, 15.0f) << "the first letter arrives on a triangle still turned so far";
    EXPECT_LE(first, 72) << "the first letter within 1.2 s";
    ASSERT_GT(whole, 0);
    EXPECT_LE(whole, 120) << "the answer is whole by 2.0 s";
    std::printf("first letter %.2f s at %.1f degrees, whole %.2f s\n", first / 60.0, tiltAtFirst, whole / 60.0);
}

TEST_F(BallInSceneTest, WithEveryRevealTimeAtZeroEachWaitLastsOneFrame) {
    // A wait of zero still gives up its frame, so the reveal takes three: the ask, the swap of the
    // text and the end. The checks after each step depend on that count.
    player->timeHideTriangle = player->timeHideText = player->timeHideTextDelay = 0.0f;
    player->timeAppearTriangle = player->timeAppearText = player->timeAppearTextDelay = 0.0f;
    auto* agent = player->answerObj->GetComponent<LocalizationAgent>();
    ASSERT_NE(agent, nullptr);
    const std::string before = agent->localizedText;
    engine->input().QueuePointerDown(BallOnScreen());
    engine->input().QueuePointerUp(BallOnScreen());
    Frames(1);  // the ask: the old text has vanished at once, the dive ends a frame later
    ASSERT_EQ(GameManager::Instance->GetCurrentGameState(), GameplayState::WaitingForAnswer);
    EXPECT_EQ(handles.answerDisplay->text.rfind("<color=", 0), 0u) << "tagged during the reveal";
    Frames(1);  // the swap: the new text has appeared at once, the return dive ends a frame later
    EXPECT_EQ(GameManager::Instance->GetCurrentGameState(), GameplayState::WaitingForAnswer);
    EXPECT_EQ(handles.answerDisplay->text.rfind("<color=", 0), 0u);
    Frames(1);  // the end
    EXPECT_EQ(GameManager::Instance->GetCurrentGameState(), GameplayState::Playing);
    EXPECT_EQ(handles.answerDisplay->text, agent->localizedText) << "plain once the ball is ready again";
    EXPECT_NE(agent->localizedText, before);
}

TEST_F(BallInSceneTest, AnAnswerDrawnWhileTheLanguageReloadsAppearsOnTheOldTextThenShowsOnceReady) {
    // On a phone the language file arrives through a request, on the frame after it is asked for.
    engine.reset();
    Platform::Headless::Options o;
    o.dataFolder = LUMORA_TEST_DATA;
    o.platform = Platform::RuntimePlatform::Android;
    engine = Platform::Headless::CreateEngine(o);
    engine->store().SetInt("GameStartCount", 3);
    engine->store().SetString("RateUsStatus", "BannedToShow");
    handles = Lumora::App::BuildScene(*engine, o.dataFolder);
    // The scene gets more frames than in SetUp, as the first language file also comes through a
    // request; the assertion below makes sure that it has arrived.
    Frames(5);
    player = Player::Instance;
    camera = engine->scene().mainCamera();
    auto* manager = LocalizationManager::Instance;
    auto* agent = player->answerObj->GetComponent<LocalizationAgent>();
    ASSERT_TRUE(manager && agent && manager->GetIsReady());
    // The old text goes at once; the new one takes half a second to come.
    player->timeHideTriangle = player->timeHideText = player->timeHideTextDelay = 0.0f;
    // Half a second is 30 frames, which leaves room for the more than 10 counted below and ends
    // well inside the loop's limit of 60.
    player->timeAppearTriangle = 0.5f;
    player->timeAppearText = 0.2f;
    player->timeAppearTextDelay = 0.1f;

    engine->input().QueuePointerDown(BallOnScreen());
    engine->input().QueuePointerUp(BallOnScreen());
    Frames(1);
    // Taken after the ask and before the language changes, this is the text the agent holds while
    // the German file is on its way.
    const std::string held = agent->localizedText;
    manager->ChangeLanguage(Language::GERMAN);
    ASSERT_FALSE(manager->GetIsReady());
    // The swap sets the new key before the German file is in: the new text's appearance runs on the
    // text the agent held, and the reveal keeps writing it over the display until its end.
    int framesOnTheHeldText = 0;
    for (int i = 0; i < 60 && GameManager::Instance->GetCurrentGameState() != GameplayState::Playing; ++i) {
        Frames(1);
        const std::string& shown = handles.answerDisplay->text;
        // A leading tag shows that the reveal is writing the display. The held text must also
        // appear unbroken, so frames with tags between its letters are not counted.
        if (shown.rfind("<color=", 0) == 0 && shown.find(held) != std::string::npos) ++framesOnTheHeldText;
    }
    EXPECT_TRUE(manager->GetIsReady());
    EXPECT_GT(framesOnTheHeldText, 10);
    ASSERT_EQ(GameManager::Instance->GetCurrentGameState(), GameplayState::Playing);
    EXPECT_EQ(agent->localizedText, manager->GetLocalizedTextValue(agent->key()));
    EXPECT_NE(agent->localizedText, held);
    EXPECT_EQ(handles.answerDisplay->text, agent->localizedText) << "the new answer, in German, once the ball is ready";
}

TEST_F(BallInSceneTest, AHiddenBallStopsDrawingButKeepsItsSpin) {
    Drag({3.0f, 1.0f}, 10, BallOnScreen());
    const Platform::Vector3 spin = player->ballRigidbody->angularVelocity;
    // Without a real spin the comparisons below would hold for a ball at rest and prove nothing.
    ASSERT_GT(spin.Magnitude(), 0.0f);
    player->DisplayPlayer(false);
    EXPECT_FALSE(player->ballMeshRenderer->enabled());
    EXPECT_FALSE(player->triangle->GetComponent<Platform::SpriteRenderer>()->enabled());
    EXPECT_FALSE(handles.answerDisplay->enabled());
    EXPECT_FALSE(player->glass->GetComponent<Platform::MeshRenderer>()->enabled());
    // No frame has run since the spin was saved, so the two must be equal. After a step the test
    // asks just for some remaining spin, which leaves room for the body to slow down.
    EXPECT_EQ(player->ballRigidbody->angularVelocity, spin) << "hiding the ball does not stop its body";
    Frames(1);
    EXPECT_GT(player->ballRigidbody->angularVelocity.Magnitude(), 0.0f);
    player->DisplayPlayer(true);
    EXPECT_TRUE(player->ballMeshRenderer->enabled());
    EXPECT_TRUE(handles.answerDisplay->enabled());
}

TEST_F(BallInSceneTest, ADragDuringTheReturnAbandonsIt) {
    player->restTime = 0.5f;
    player->returnTime = 1.0f;
    Drag({3.0f, 1.0f}, 10, {10.0f, 10.0f});
    // The rest takes 30 frames and the return 60, so 60 frames after the release the ball is 30
    // frames into its return. A cooldown timer above restTime marks that phase.
    Frames(30 + 30);  // half way back to rest
    ASSERT_TRUE(player->isRotated);
    ASSERT_GT(player->cooldownTimer, player->restTime);
    // The movement measures 0.5 * 6 = 3, which would pass for a tap, so the release is away from
    // the ball to keep a question out of this test.
    Drag({0.5f, 0.0f}, 1, {10.0f, 10.0f});
    EXPECT_LT(player->cooldownTimer, player->restTime) << "the spin starts its rest over";
    // The rest and the whole return follow the new drag: 90 frames, not the 30 left of the old return.
    Frames(45);
    // After 45 frames the old return would have been over for 15, while the new one is 15 frames
    // in and the ball is still turned. The next 50 bring the total to 95, just past the 90 needed.
    EXPECT_TRUE(player->isRotated);
    EXPECT_GT(Platform::Quaternion::Angle(player->transform().localRotation, player->defaultRotation), 1.0f);
    Frames(50);
    EXPECT_FALSE(player->isRotated);
    EXPECT_EQ(player->transform().localRotation, player->defaultRotation);
}

TEST_F(BallInSceneTest, TheAnswerIsWrittenInTheInkOfTheSkinInUse) {
    const auto same = [](Platform::Color a, Platform::Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    for (const char* skin : {"DEFAULT", "ACID", "PUMPKIN"}) {
        engine.reset();
        Platform::Headless::Options o;
        o.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(o);
        engine->store().SetInt("GameStartCount", 3);
        // The skin in use is stored under its name followed by InUse, such as ACIDInUse, and is
        // set before the scene is built. Each skin gets a new engine, so no earlier choice remains
        // in the store.
        engine->store().SetInt(std::string(skin) + "InUse", 1);
        handles = Lumora::App::BuildScene(*engine, o.dataFolder);
        Frames(3);
        const auto* worn = BallsContentHolder::Instance->GetInUseBallParamSet();
        ASSERT_NE(worn, nullptr);
        // Makes sure that the requested skin is the one worn; otherwise the colour checks could
        // pass three times on the same skin.
        ASSERT_EQ(std::string(BallTypeName(worn->ballType)), skin);
        EXPECT_TRUE(same(handles.answerDisplay->color, worn->inkColor)) << skin;
        EXPECT_TRUE(same(handles.answerDisplay->outline, worn->inkOutline)) << skin;
        EXPECT_FALSE(same(handles.answerDisplay->color, worn->triangleColor)) << skin << ": ink and triangle differ";
    }
}

// Stands outside the fixture because SetUp stores a start count that skips the tutorial. Here
// nothing is stored, so each platform gets a first game and its card.
TEST(TutorialCardTest, SpeaksOfATapOrAShakeOnAPhoneAndOfAClickOrAKeyElsewhere) {
    struct Case {
        Platform::RuntimePlatform platform;
        std::vector<const char*> words;
    };
    const Case cases[] = {{Platform::RuntimePlatform::Android, {"Tap", "shake"}},
                          {Platform::RuntimePlatform::IPhonePlayer, {"Tap", "shake"}},
                          {Platform::RuntimePlatform::Other, {"Click", "S", "Space"}}};
    for (const auto& c : cases) {
        Platform::Headless::Options o;
        o.dataFolder = LUMORA_TEST_DATA;
        o.platform = c.platform;
        auto engine = Platform::Headless::CreateEngine(o);
        Lumora::App::BuildScene(*engine, o.dataFolder);
        for (int i = 0; i < 30; ++i) engine->Step(1.0f / 60.0f);
        Platform::GameObject* text = engine->scene().Find("TutorialText", true);
        ASSERT_NE(text, nullptr);
        // Finding the object does not prove that it is on screen, so its activity up through its
        // parents is checked too.
        ASSERT_TRUE(text->activeInHierarchy()) << "the first game shows the card";
        const std::string shown = text->GetComponent<Platform::UITextMeshLabel>()->text;
        for (const char* word : c.words)
            EXPECT_NE(shown.find(word), std::string::npos) << static_cast<int>(c.platform) << ": " << shown;
        // The first word of a case decides which one must be absent: Tap rules out Click, and
        // Click rules out Tap. A new case therefore has to begin its list with one of these two.
        EXPECT_EQ(shown.find(c.words[0][0] == 'T' ? "Click" : "Tap"), std::string::npos) << shown;
    }
}

}  // namespace

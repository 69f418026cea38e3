// Shop card views: filled from an entry, controls shown by their flags, the locked hint, and a tap on
// the ball choosing the skin, closing the shop for the skin already in use, or doing nothing when locked.
#include "shop/BallShopCard.h"

#include <climits>

#include "ShopTestSupport.h"
#include "audio/AudioManager.h"
#include "core/PrefsCenter.h"
#include "localization/LocalizationAgent.h"
#include "platform/StateMachine.h"
#include "platform/Store.h"
#include "ui/UI_Manager.h"

namespace {

// Drives shop cards in a small running engine with an audio manager, a menu state machine and a UI
// manager beside the shop. SetUp wires those parts, and OpenShop then sets the answer count and
// stored flags, builds the holder and carousel and fills the cards. The tests change a card's
// flags or the answer count, or tap its ball. They read the outcome from the card's controls, the
// holder's catalogue, the store, the recorded menu triggers and the audio tracks, so a tap is
// followed through to its effects.
class BallShopCardTest : public ShopTest::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        auto& scene = engine->scene();
        engine->audioMixer().AddGroup("Master");
        engine->audioMixer().AddGroup("Master/SFX");
        // Created inactive so that musicSource is already assigned when the object, and the
        // AudioManager with it, becomes active.
        Platform::GameObject& audioObject = scene.CreateObject("Audio", nullptr, false);
        audio = &audioObject.AddComponent<AudioManager>();
        audio->musicSource = &audioObject.AddComponent<Platform::AudioSource>();
        audioObject.SetActive(true);

        Platform::GameObject& ui = scene.CreateObject("UI");
        menu = &ui.AddComponent<Platform::StateMachine>();
        // The definition has a single state and no transitions, so setting HideShop moves nothing.
        // The listener below is what makes the request visible to a test.
        ASSERT_TRUE(menu->LoadDefinition(
            R"({"parameters": [{"name": "HideShop", "type": "trigger"}], "states": [{"name": "A"}]})",
            engine->stateHooks()));
        menu->onTriggerSet.push_back([this](const std::string& t) { triggers.push_back(t); });
        auto& manager = ui.AddComponent<UI_Manager>();
        manager.gameStateController = menu;
        manager.currentState = UI_State::MenuShop;
    }

    // The shop as a visit finds it, after `answers` answers seen and with these skins stored in use.
    void OpenShop(int answers = 0, const std::vector<std::string>& storedKeys = {}) {
        // The count and the flags must be in place before the holder exists, because it reads them
        // during its first frame. The cards are filled only after that frame.
        OrvaneGames::PrefsCenter::SetAnswersShown(answers);
        for (const auto& key : storedKeys) store().SetInt(key, 1);
        MakeHolder();
        MakeCarousel();
        Frames(1);
        holder->PopulateShop_Menu();
        Frames(1);
    }
    BallShopCard& Card(BallType type) {
        for (auto* card : carousel->cards())
            if (card->ballType == type) return *card;
        // A missing card fails the test but still returns a valid reference, so the test can run
        // on. That needs at least one card in the carousel.
        ADD_FAILURE() << "no card " << BallTypeName(type);
        return *carousel->cards().front();
    }
    // Lists each card whose badge is on, in carousel order, so comparing with a single name also
    // proves that the previous badge went off.
    std::string Badges() {
        std::string out;
        for (auto* card : carousel->cards())
            if (card->imageInUse->gameObject().activeSelf())
                out += (out.empty() ? "" : " ") + std::string(BallTypeName(card->ballType));
        return out;
    }
    int SkinSoundsPlaying() const {
        int n = 0;
        for (const auto& track : audio->tracksLow)
            if (track->name == "SkinChosen" && track->playing()) ++n;
        return n;
    }

    AudioManager* audio = nullptr;
    Platform::StateMachine* menu = nullptr;
    std::vector<std::string> triggers;
};

TEST_F(BallShopCardTest, SetupFillsTheCardFromItsEntry) {
    OpenShop();
    BallShopCard& xmas = Card(BallType::XMAS);
    EXPECT_EQ(xmas.price, 5);
    EXPECT_EQ(xmas.textPrice->text, "5");
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(xmas.ballMeshRenderer->materials.size(), 1u);
    EXPECT_EQ(xmas.ballMeshRenderer->materials[0], holder->GetBallShopCardParamsSet(BallType::XMAS)->ballMaterial);
    EXPECT_EQ(xmas.textNameAgent->key(), "BALL_XMAS");

    // Without a key the plain name is shown.
    auto entry = ShopTest::Entry(BallType::TOON, 0);
    entry.nameLocalizationKey.clear();
    // SetupParams can be run again on a filled card and replaces its type too, so from here on
    // Card(BallType::XMAS) would no longer find this one.
    xmas.SetupParams(entry);
    EXPECT_EQ(xmas.textName->text, "Skin TOON");
    EXPECT_EQ(xmas.ballType, BallType::TOON);
}

TEST_F(BallShopCardTest, ControlsFollowTheCardsFlags) {
    OpenShop();
    BallShopCard& card = Card(BallType::XMAS);
    struct Case {
        bool unlocked, inUse;
        bool badge, ballButton, lockedHint, choose;
    };
    // The in-use flag counts as unlocked: the last row has isUnlocked false, yet shows the badge,
    // an active ball and no locked hint. "Choose" needs a card that is unlocked and not in use.
    const Case cases[] = {
        {true, true, true, true, false, false},
        {true, false, false, true, false, true},
        {false, false, false, false, true, false},
        {false, true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unlocked=" << c.unlocked << " inUse=" << c.inUse);
        card.isUnlocked = c.unlocked;
        card.isInUse = c.inUse;
        card.UpdateState();
        EXPECT_EQ(card.imageInUse->gameObject().activeSelf(), c.badge);
        EXPECT_EQ(card.ballButton->interactable, c.ballButton);
        EXPECT_EQ(card.textInfo->gameObject().activeSelf(), c.lockedHint);
        EXPECT_EQ(card.progressBar->gameObject().activeSelf(), c.lockedHint);
        EXPECT_EQ(card.textChoose->gameObject().activeSelf(), c.choose);
        // The buy and use buttons and the price stay hidden in all four combinations, although
        // SetupParams still fills in the price text.
        EXPECT_FALSE(card.buttonBuy->gameObject().activeSelf());
        EXPECT_FALSE(card.buttonUse->gameObject().activeSelf());
        EXPECT_FALSE(card.textPrice->gameObject().activeSelf());
    }
}

TEST_F(BallShopCardTest, ALockedCardShowsTheAnswersSeenOfThoseNeeded) {
    // KAZ costs 10 answers. With 3 seen, 10 - 3 = 7 are left and the bar is filled to 3 / 10 =
    // 0.3.
    OpenShop(3);
    BallShopCard& kaz = Card(BallType::KAZ);
    EXPECT_EQ(kaz.answersToUnlock(), 7);
    EXPECT_EQ(kaz.textInfoAgent->key(), "UI_LOCKED");
    EXPECT_EQ(kaz.textInfoAgent->stringTemplate,
              (std::vector<std::pair<std::string, std::string>>{{"PARAM_DONE", "3"}, {"PARAM_COUNT", "10"}}));
    EXPECT_EQ(kaz.textInfoAgent->count(), 10) << "the form follows the answers needed";
    EXPECT_TRUE(kaz.progressBar->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(kaz.progressFill->size.x, kaz.progressBar->size.x * 0.3f);
    // The offset is that of the fill's centre. On a bar 100 wide the fill is 30 wide and centred
    // at -35, so its left end is at -35 - 15 = -50, the same as the bar's.
    EXPECT_FLOAT_EQ(kaz.progressFill->offset.x - kaz.progressFill->size.x * 0.5f, -kaz.progressBar->size.x * 0.5f)
        << "the fill grows from the bar's left end";

    // More answers by the next visit fill the bar; enough of them unlock the card.
    OrvaneGames::PrefsCenter::SetAnswersShown(8);
    // On a shop already built this refreshes the existing cards, so the reference kaz stays valid.
    holder->PopulateShop_Menu();
    EXPECT_EQ(kaz.textInfoAgent->stringTemplate[0].second, "8");
    EXPECT_FLOAT_EQ(kaz.progressFill->size.x, kaz.progressBar->size.x * 0.8f);
    // Reaching the price exactly is enough: 10 answers for a price of 10.
    OrvaneGames::PrefsCenter::SetAnswersShown(10);
    holder->PopulateShop_Menu();
    EXPECT_TRUE(kaz.isUnlocked);
    EXPECT_TRUE(kaz.ballButton->interactable);
    EXPECT_FALSE(kaz.textInfo->gameObject().activeSelf());
    EXPECT_FALSE(kaz.progressBar->gameObject().activeSelf());
    EXPECT_EQ(Card(BallType::CLASSIC).answersToUnlock(), 0);
}

TEST_F(BallShopCardTest, TappingAnUnlockedBallWearsItAndKeepsTheShopOpen) {
    OpenShop();
    // Emptied after opening, so a flag found set below was written by the tap.
    store().DeleteAll();
    Card(BallType::KNITTED).ballButton->Click();

    EXPECT_EQ(holder->GetInUseBallParamSet()->ballType, BallType::KNITTED);
    EXPECT_EQ(Badges(), "KNITTED") << "the badge moved";
    EXPECT_EQ(store().GetInt("KNITTEDInUse"), 1);
    EXPECT_EQ(store().GetInt("DEFAULTInUse"), 0);
    EXPECT_TRUE(triggers.empty());
    EXPECT_EQ(SkinSoundsPlaying(), 1);
}

TEST_F(BallShopCardTest, TappingTheBallInUseClosesTheShop) {
    OpenShop(0, {"CLASSICInUse"});
    store().DeleteAll();
    Card(BallType::CLASSIC).ballButton->Click();
    // Exactly one trigger is expected, so a tap that asked twice to close would fail as well.
    EXPECT_EQ(triggers, std::vector<std::string>{"HideShop"});
    EXPECT_EQ(holder->GetInUseBallParamSet()->ballType, BallType::CLASSIC);
    EXPECT_EQ(store().GetInt("CLASSICInUse"), 1) << "the unchanged state is stored once more";
}

// A count altered outside the game reaches either end of int: the answers left stay within 0 and the price.
TEST_F(BallShopCardTest, AnswersLeftAreSafeAtBothEndsOfTheCount) {
    // KAZ costs 10. INT_MIN would leave 10 + 2147483648, more than an int holds, so the result
    // stops at INT_MAX. A count of -1 leaves 10 + 1 = 11, and INT_MAX leaves 0 rather than a
    // negative number.
    const struct {
        int answers;
        int left;
    } cases[] = {{INT_MIN, INT_MAX}, {-1, 11}, {INT_MAX, 0}};
    OpenShop();
    BallShopCard& kaz = Card(BallType::KAZ);
    for (const auto& c : cases) {
        // The shop is not refreshed between cases: answersToUnlock takes the current count at each
        // call.
        OrvaneGames::PrefsCenter::SetAnswersShown(c.answers);
        EXPECT_EQ(kaz.answersToUnlock(), c.left) << c.answers;
    }
}

TEST_F(BallShopCardTest, ALockedCardCannotBeChosen) {
    OpenShop();
    store().DeleteAll();
    BallShopCard& kaz = Card(BallType::KAZ);
    kaz.ballButton->Click();
    // A control that bypasses the disabled button must not unlock it either.
    kaz.OnButtonUse();

    EXPECT_FALSE(kaz.isUnlocked);
    // The view and its catalogue entry hold separate flags, so both are checked.
    EXPECT_FALSE(holder->GetBallShopCardParamsSet(BallType::KAZ)->isUnlocked);
    EXPECT_EQ(holder->GetInUseBallParamSet()->ballType, BallType::DEFAULT);
    EXPECT_TRUE(store().entries().empty());
    EXPECT_TRUE(triggers.empty());
    EXPECT_EQ(SkinSoundsPlaying(), 0);
}

}  // namespace

// Shop state: flags restored from the store, the one-skin-in-use rule, choices stored, skins unlocked by
// answers, the card views built once, and the catalogue file.
#include "shop/BallsContentHolder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>

#include "ShopTestSupport.h"
#include "core/PrefsCenter.h"
#include "platform/Store.h"
#include "shop/BallCatalogueFile.h"
#include "tests/shop/CatalogueFile.h"

namespace {

using ShopTest::Entry;
using ShopTest::SmallCatalogue;

// Tests the shop's state and the reader of its catalogue file. The first fixture puts flags in the
// store, starts a holder and compares its catalogue with the store, which shows what changes only
// in memory and what a choice writes. Choices come from hand-made card views, so most of those
// tests need no carousel. The second fixture passes JSON text to LoadBallCatalogue and checks the
// entries and the logged errors, both for the shipped data and for small faulty samples.
class BallsContentHolderTest : public ShopTest::ShopFixture {
protected:
    // The holder after its first frame, with these keys stored as 1 beforehand.
    BallsContentHolder& Started(const std::vector<std::string>& storedKeys,
                                std::vector<BallShopCardParamSet> catalogue = SmallCatalogue()) {
        // Stored before the holder is made, because it restores its flags in its first frame.
        for (const auto& key : storedKeys) store().SetInt(key, 1);
        BallsContentHolder& h = MakeHolder(std::move(catalogue));
        Frames(1);
        return h;
    }
    // Joins the names of all entries in use, in catalogue order. A breach of the one-skin rule
    // shows up as two names instead of being hidden behind the first.
    std::string InUse() const {
        std::string out;
        for (const auto& e : holder->catalogue())
            if (e.isInUse) out += (out.empty() ? "" : " ") + std::string(BallTypeName(e.ballType));
        return out;
    }
    std::string Unlocked() const {
        std::string out;
        for (const auto& e : holder->catalogue())
            if (e.isUnlocked) out += (out.empty() ? "" : " ") + std::string(BallTypeName(e.ballType));
        return out;
    }
    // Exactly one entry in use, unlocked, and the one of the holder's in-use type.
    void ExpectInvariant() const {
        int inUse = 0;
        for (const auto& e : holder->catalogue()) {
            // Holds for each entry, in use or not: a free skin is never locked.
            if (e.price == 0) {
                EXPECT_TRUE(e.isUnlocked) << BallTypeName(e.ballType);
            }
            // The remaining checks concern only the entry in use; the others have nothing more to
            // prove.
            if (!e.isInUse) continue;
            ++inUse;
            EXPECT_TRUE(e.isUnlocked);
            EXPECT_EQ(e.ballType, holder->inUseBallType());
        }
        EXPECT_EQ(inUse, 1);
    }
    int StoredInUseCount() {
        int n = 0;
        // A choice also stores zeros for the skins not worn, so the value has to be checked as
        // well as the key. The length test leaves out a key that is just the suffix with no skin
        // name before it.
        for (const auto& [key, value] : store().entries())
            if (key.size() > 5 && key.ends_with("InUse") && store().GetInt(key) == 1) ++n;
        return n;
    }
    // A card view that reports a choice of `type`, as an unlocked card does when tapped.
    BallShopCard& ChosenCard(BallType type) {
        // A bare view without controls: SetParamsFromCard is given just a type and the two flags,
        // set as they stand once the skin has been chosen.
        auto& card = engine->scene().CreateObject("Card").AddComponent<BallShopCard>();
        card.ballType = type;
        card.isUnlocked = true;
        card.isInUse = true;
        return card;
    }
};

TEST_F(BallsContentHolderTest, FreshInstallUnlocksTheFreeSkinsAndWearsDefaultWithoutWritingAnything) {
    Started({});
    EXPECT_EQ(Unlocked(), "DEFAULT CLASSIC KNITTED");
    EXPECT_EQ(InUse(), "DEFAULT");
    EXPECT_EQ(holder->GetInUseBallParamSet()->ballType, BallType::DEFAULT);
    // The free skins and the worn DEFAULT are worked out in memory. The store stays empty until a
    // choice is made.
    EXPECT_TRUE(store().entries().empty());
    EXPECT_FALSE(holder->isPopulated);
    ExpectInvariant();
}

TEST_F(BallsContentHolderTest, StoredFlagsAreRestoredAndNormalisedToOneSkinInUse) {
    struct Case {
        const char* name;
        std::vector<std::string> stored;
        std::vector<BallShopCardParamSet> catalogue;
        const char* inUse;
        const char* unlocked;
    };
    // Places DEFAULT after XMAS. If the later skin simply won, DEFAULT would take over here, so
    // this order shows that it yields to another skin in use wherever it stands.
    const std::vector<BallShopCardParamSet> defaultLast = {Entry(BallType::KNITTED, 0), Entry(BallType::XMAS, 5),
                                                           Entry(BallType::DEFAULT, 0)};
    // A stored in-use flag also unlocks its skin, so XMAS with a price of 5 is unlocked without
    // its own unlock flag. In the third case SPARKLE comes after XMAS in the catalogue and is
    // worn, while XMAS stays unlocked.
    const Case cases[] = {
        {"in-use flag alone unlocks a priced skin",
         {"XMASInUse"},
         SmallCatalogue(),
         "XMAS",
         "DEFAULT CLASSIC KNITTED XMAS"},
        {"stored unlock is kept", {"KAZUnlocked"}, SmallCatalogue(), "DEFAULT", "DEFAULT CLASSIC KNITTED KAZ"},
        {"of two skins in use the later one wins",
         {"XMASInUse", "SPARKLEInUse", "XMASUnlocked"},
         SmallCatalogue(),
         "SPARKLE",
         "DEFAULT CLASSIC KNITTED XMAS SPARKLE"},
        {"a later DEFAULT gives way to an earlier skin in use",
         {"XMASInUse", "DEFAULTInUse"},
         defaultLast,
         "XMAS",
         "KNITTED XMAS DEFAULT"},
        {"a type outside the catalogue is ignored",
         {"PUMPKINInUse"},
         SmallCatalogue(),
         "DEFAULT",
         "DEFAULT CLASSIC KNITTED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new engine with an empty store. Flags left from the case before would
        // change the result and the entry count checked below.
        MakeEngine();
        Started(c.stored, c.catalogue);
        EXPECT_EQ(InUse(), c.inUse);
        EXPECT_EQ(Unlocked(), c.unlocked);
        // Reducing two worn skins to one happens in memory only. The third case still has its
        // three stored keys afterwards, XMASInUse among them.
        EXPECT_EQ(store().entries().size(), c.stored.size()) << "nothing is written at start-up";
        ExpectInvariant();
    }
}

TEST_F(BallsContentHolderTest, ChoosingASkinStoresEveryFlagAndLeavesOneInUse) {
    // SPARKLE is worn at the start, as the later of the two, and is therefore the skin given up
    // below.
    Started({"XMASInUse", "SPARKLEInUse"});
    holder->SetParamsFromCard(ChosenCard(BallType::KNITTED));

    EXPECT_EQ(InUse(), "KNITTED");
    EXPECT_EQ(holder->GetInUseBallParamSet()->ballType, BallType::KNITTED);
    // Two keys are written for each entry, unlocked and in use, so the seven skins give 14.
    EXPECT_EQ(store().entries().size(), 2 * SmallCatalogue().size());
    EXPECT_EQ(StoredInUseCount(), 1);
    EXPECT_EQ(store().GetInt("KNITTEDInUse"), 1);
    // Only SPARKLEInUse was stored before. The unlock that followed from it now has a key of its
    // own, so the skin is not lost when its in-use flag becomes 0.
    EXPECT_EQ(store().GetInt("SPARKLEUnlocked"), 1) << "the skin given up stays unlocked";
    EXPECT_EQ(store().GetInt("XMASInUse"), 0);
    ExpectInvariant();

    // The next start restores the choice.
    MakeEngine();
    // The new engine's store is empty, so the two flags that matter from the choice are put back
    // by hand.
    for (const auto& key : {"KNITTEDInUse", "KNITTEDUnlocked"}) store().SetInt(key, 1);
    MakeHolder();
    Frames(1);
    EXPECT_EQ(InUse(), "KNITTED");
}

TEST_F(BallsContentHolderTest, ACardOfAnUnknownTypeChangesNothingButTheStateIsStillStored) {
    Started({"XMASInUse"});
    // PUMPKIN has no entry here, so there is nothing to switch to. XMAS must stay in use rather
    // than be cleared before the lookup fails.
    holder->SetParamsFromCard(ChosenCard(BallType::PUMPKIN));
    EXPECT_EQ(InUse(), "XMAS");
    EXPECT_EQ(store().entries().size(), 2 * SmallCatalogue().size());
    EXPECT_EQ(StoredInUseCount(), 1);
}

TEST_F(BallsContentHolderTest, LookupsReturnTheEntriesThemselvesAndTypesAsACopy) {
    Started({});
    auto types = holder->GetBallTypes();
    ASSERT_EQ(types.size(), 7u);
    EXPECT_EQ(types[3], BallType::XMAS);
    // Changes only the local list; the next line asks the holder again to show that its own types
    // are untouched.
    types[0] = BallType::PUMPKIN;
    EXPECT_EQ(holder->GetBallTypes()[0], BallType::DEFAULT);

    // The pointer leads into the holder's catalogue and must survive a choice: flags are changed
    // in place, and the in-use lookup later returns this same address.
    BallShopCardParamSet* xmas = holder->GetBallShopCardParamsSet(BallType::XMAS);
    ASSERT_NE(xmas, nullptr);
    holder->SetParamsFromCard(ChosenCard(BallType::XMAS));
    EXPECT_TRUE(xmas->isInUse) << "the caller sees the later change";
    EXPECT_EQ(holder->GetInUseBallParamSet(), xmas);

    // An unknown type gives a null pointer here and a probability of 0 below, so callers of the
    // first lookup have to check its result.
    EXPECT_EQ(holder->GetBallShopCardParamsSet(BallType::PUMPKIN), nullptr);
    EXPECT_EQ(holder->GetBallEffectReverseProbability(BallType::PUMPKIN), 0);
    holder->GetBallShopCardParamsSet(BallType::KAZ)->reverseProbability = 40;
    EXPECT_EQ(holder->GetBallEffectReverseProbability(BallType::KAZ), 40);
}

TEST_F(BallsContentHolderTest, WithoutADefaultEntryNoSkinIsInUse) {
    // CLASSIC is free and unlocked but is not put on in DEFAULT's place. Code that asks for the
    // skin in use has to be ready for null.
    Started({}, {Entry(BallType::CLASSIC, 0), Entry(BallType::XMAS, 5)});
    EXPECT_EQ(InUse(), "");
    EXPECT_EQ(holder->GetInUseBallParamSet(), nullptr);
}

TEST_F(BallsContentHolderTest, AnswersSeenUnlockPricedSkinsInMemoryAndAChoiceStoresThem) {
    // Set before the start, because the holder compares the count with the prices in its first
    // frame. Reaching a price exactly is enough, so 10 answers unlock KAZ at 10.
    OrvaneGames::PrefsCenter::SetAnswersShown(10);
    Started({});
    EXPECT_EQ(Unlocked(), "DEFAULT CLASSIC KNITTED XMAS KAZ") << "prices 5 and 10 reached, 15 not";
    EXPECT_TRUE(engine->log().Contains("Ball skin unlocked: KAZ after 10 answers"));
    // The single entry is the answer counter, written by the test itself.
    EXPECT_EQ(store().entries().size(), 1u) << "nothing but the answer counter before a choice";
    ExpectInvariant();

    // Entering the shop after more answers unlocks the next one, still without writing.
    MakeCarousel();
    OrvaneGames::PrefsCenter::SetAnswersShown(16);
    // Building the shop compares the answers with the prices again. 16 is enough for INDIAN, whose
    // card stands at index 5, but not for SPARKLE, whose stored unlock is still 0 below.
    holder->PopulateShop_Menu();
    EXPECT_TRUE(holder->GetBallShopCardParamsSet(BallType::INDIAN)->isUnlocked);
    EXPECT_TRUE(carousel->cards()[5]->isUnlocked) << "the card shows it";
    EXPECT_EQ(store().entries().size(), 1u);

    // A choice stores every flag, the earned unlocks with them.
    holder->SetParamsFromCard(ChosenCard(BallType::KAZ));
    // The answer counter plus two flags for each of seven skins: 1 + 14 = 15.
    EXPECT_EQ(store().entries().size(), 1 + 2 * SmallCatalogue().size());
    EXPECT_EQ(store().GetInt("KAZInUse"), 1);
    EXPECT_EQ(store().GetInt("INDIANUnlocked"), 1);
    EXPECT_EQ(store().GetInt("XMASUnlocked"), 1);
    EXPECT_EQ(store().GetInt("SPARKLEUnlocked"), 0);
    EXPECT_EQ(StoredInUseCount(), 1);
}

TEST_F(BallsContentHolderTest, NoAnswersSeenUnlockNothingAndWriteNothing) {
    // One answer short of the lowest price, 5.
    OrvaneGames::PrefsCenter::SetAnswersShown(4);
    Started({});
    EXPECT_EQ(Unlocked(), "DEFAULT CLASSIC KNITTED");
    EXPECT_EQ(store().entries().size(), 1u) << "only the answer counter itself";
}

TEST_F(BallsContentHolderTest, TheShopIsBuiltOnceInCatalogueOrderAndRefreshedOnLaterVisits) {
    Started({"KAZInUse"});
    MakeCarousel();
    holder->PopulateShop_Menu();
    // The sizes are asserted before the loop, which uses one index for both the cards and the
    // catalogue.
    ASSERT_EQ(holder->shopCardObjects().size(), 7u);
    ASSERT_EQ(content->children().size(), 7u);
    const auto cards = carousel->cards();
    ASSERT_EQ(cards.size(), 7u);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        EXPECT_EQ(cards[i]->ballType, holder->catalogue()[i].ballType);
        EXPECT_EQ(cards[i]->isInUse, holder->catalogue()[i].ballType == BallType::KAZ);
        EXPECT_EQ(cards[i]->gameObject().transform().localScale.x, 1.0f);
        EXPECT_TRUE(cards[i]->gameObject().activeSelf());
        const std::string type(BallTypeName(cards[i]->ballType));
        EXPECT_EQ(cards[i]->gameObject().name, "BallShopCard_" + type);
        // Each ball mesh can be found in the scene by its skin's name, and it is the very object
        // the card refers to.
        EXPECT_EQ(engine->scene().Find("BallMesh_" + type), cards[i]->ballMesh);
    }
    EXPECT_EQ(carousel->cardCount(), 7);
    // The scroll range from 0 to 1 is divided between the cards, with one at either end: seven
    // cards leave six gaps, so a step is 1 / 6.
    EXPECT_FLOAT_EQ(carousel->step(), 1.0f / 6.0f);

    holder->PopulateShop_Menu();
    EXPECT_EQ(content->children().size(), 7u) << "a second visit creates no new cards";

    // Destroyed cards leave the content only with the next frame, so a frame has to pass before
    // the children are counted.
    holder->ClearShop_Menu();
    Frames(1);
    EXPECT_TRUE(content->children().empty());
    EXPECT_FALSE(holder->isPopulated);
}

TEST_F(BallsContentHolderTest, ABrokenShopSceneIsLoggedAndLeftEmpty) {
    Started({});
    // No carousel has been made, so there is no content to put cards in. isPopulated stays false
    // and the call further down can try again.
    holder->PopulateShop_Menu();
    EXPECT_TRUE(HasError("no ballShopScrollContent"));
    EXPECT_FALSE(holder->isPopulated);

    MakeCarousel();
    // A template that adds no component: copies can be made, but none of them has a BallShopCard
    // to fill.
    holder->ballShopCardTemplate = {"Bare", [](Platform::GameObject&) {}};
    holder->PopulateShop_Menu();
    EXPECT_TRUE(HasError("no BallShopCard; no card for DEFAULT"));
    EXPECT_TRUE(holder->shopCardObjects().empty());
    Frames(1);
    EXPECT_TRUE(content->children().empty()) << "the useless copies are destroyed";
}

// ---- The catalogue file ----

class BallCatalogueFileTest : public ShopTest::ShopFixture {};

// What a skin added in the data must keep to (CONVENTIONS.md, "Adding a skin"): it may stand anywhere
// in the shop where its price fits, but every built-in skin is there once, in its own order.
TEST_F(BallCatalogueFileTest, TheShippedCatalogueHoldsEveryBuiltInSkinInOrderWithRisingPrices) {
    std::ifstream file(CatalogueFile::In(LUMORA_TEST_DATA));
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const auto catalogue = OrvaneGames::LoadBallCatalogue(text.str());

    EXPECT_EQ(engine->log().CountErrors(), 0u);
    // The loader skips faulty entries, so a smaller count here means that one was dropped.
    ASSERT_EQ(catalogue.size(), CatalogueFile::Skins(LUMORA_TEST_DATA).size()) << "every entry is a skin";
    // The value the next built-in skin must have. Added skins have values past the built-in names
    // and leave it alone, so one may stand between two built-in skins without upsetting the order.
    std::size_t nextBuiltIn = 0;
    int lastPrice = 0;
    bool paidSeen = false;
    for (const auto& e : catalogue) {
        const std::string type(BallTypeName(e.ballType));
        SCOPED_TRACE(type);
        const auto value = static_cast<std::size_t>(e.ballType);
        if (value < kBallTypeNames.size()) {
            EXPECT_EQ(value, nextBuiltIn++) << "the built-in skins keep their order";
        }
        EXPECT_EQ(e.nameLocalizationKey, "BALL_" + type);
        ASSERT_TRUE(e.ballMaterial);
        EXPECT_NE(e.ballMaterial->shader, "");
        // FURRY is the only skin with a behaviour script; the name must be empty for the others.
        EXPECT_EQ(e.ballBehaviourScriptName, e.ballType == BallType::FURRY ? "BallBehaviour_FURRY" : "");
        if (e.ballType == BallType::DEFAULT) {
            EXPECT_EQ(e.price, 0) << "the skin worn without a choice is free";
        }
        if (e.price == 0) {
            EXPECT_FALSE(paidSeen) << "the free skins come first";
        } else {
            // Two paid skins may not share a price: 5 followed by 5 fails. lastPrice starts at 0
            // and moves only with paid skins, so the free ones at the front do not affect it.
            EXPECT_GT(e.price, lastPrice) << "prices rise along the shop";
            lastPrice = e.price;
            paidSeen = true;
        }
    }
    // The counter moves on by one for each built-in skin, so it reaches the full number only if
    // none is missing. A repeated skin already fails the order check above.
    EXPECT_EQ(nextBuiltIn, kBallTypeNames.size()) << "every built-in skin is in the shop";
}

// CIE L*a*b* of an sRGB colour (D65), for colour differences as the eye sees them (CIE76 delta E).
std::array<float, 3> Lab(const Platform::Color& c) {
    // Undoes the sRGB curve, since the sums below hold only for linear light. A channel of 0.5
    // becomes about 0.214.
    const auto linear = [](float u) { return u <= 0.04045f ? u / 12.92f : std::pow((u + 0.055f) / 1.055f, 2.4f); };
    const float r = linear(c.r), g = linear(c.g), b = linear(c.b);
    // Dividing by the white point brings x, y and z to about 1 for white, which then has a
    // lightness of 100 and almost no colour.
    const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    // Small values use a straight line, as the cube root is too steep near zero. Black gives 16 /
    // 116, and 116 times that less 16 is a lightness of 0.
    const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

// The straight-line distance between two colours in Lab. Black and white are about 100 apart.
float DeltaE(const Platform::Color& a, const Platform::Color& b) {
    const auto p = Lab(a), q = Lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// Skins are told apart at a glance: no two balls alike in both their colours, and no triangle colour
// worn by more than two skins (colours closer than a clearly visible difference count as one).
TEST_F(BallCatalogueFileTest, TheShippedSkinsDifferInTheirBallsAndTriangles) {
    // Triangle colours less than 20 apart count as the same. Whole balls have to differ by twice
    // that, 40.
    constexpr float kAlike = 20.0f;
    std::ifstream file(std::string(LUMORA_TEST_DATA) + "/Shop/BallCatalogue.json");
    std::stringstream text;
    text << file.rdbuf();
    const auto catalogue = OrvaneGames::LoadBallCatalogue(text.str());
    // A fixed number, so adding a skin to the shipped data means changing it here too.
    ASSERT_EQ(catalogue.size(), 13u);
    // A material without a second colour is compared by its base colour, as though both were the
    // same.
    const auto second = [](const BallShopCardParamSet& e) {
        const auto it = e.ballMaterial->colors.find("_Color2");
        return it == e.ballMaterial->colors.end() ? e.ballMaterial->color : it->second;
    };
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const auto& a = catalogue[i];
        const std::string name(BallTypeName(a.ballType));
        int sameTriangle = 0;
        // Goes over all the other skins, not just the later ones, because each skin needs its full
        // count of similar triangles. The ball comparison gives the same result both ways, so it
        // runs once per pair, for j above i.
        for (std::size_t j = 0; j < catalogue.size(); ++j) {
            if (j == i) continue;
            const auto& b = catalogue[j];
            if (DeltaE(a.triangleColor, b.triangleColor) < kAlike) ++sameTriangle;
            if (j < i) continue;
            // A ball looks like another when its base and its second colour both come close.
            const float ball =
                std::max(DeltaE(a.ballMaterial->color, b.ballMaterial->color), DeltaE(second(a), second(b)));
            EXPECT_GE(ball, 2.0f * kAlike) << name << " and " << BallTypeName(b.ballType) << " look alike";
        }
        // One other wearer makes two in all, the limit. Closeness does not carry over: if A and C
        // are each 15 from B but 30 from each other, only B counts two and fails.
        EXPECT_LE(sameTriangle, 1) << name << "'s triangle colour is worn by " << sameTriangle << " other skins";
    }
}

TEST_F(BallCatalogueFileTest, AnEntryIsReadFieldByField) {
    const auto catalogue = OrvaneGames::LoadBallCatalogue(R"({"balls": [
        {"ballType": "SPARKLE", "name": "Stardust", "nameLocalizationKey": "BALL_SPARKLE", "price": 20,
         "reverseProbability": 30, "triangleColor": [1, 0.5, 0.25, 1], "ballImage": "a", "ballImageShop": "b",
         "ink": {"color": [0.25, 0.05, 0.4, 1], "outline": [1, 1, 1, 0.5]},
         "material": {"shader": "sparkle", "color": [0.5, 0.25, 1, 1], "color2": [0, 0, 0, 1],
                      "texture": "glitter"}}]})");
    ASSERT_EQ(catalogue.size(), 1u);
    const auto& e = catalogue[0];
    EXPECT_EQ(e.ballType, BallType::SPARKLE);
    EXPECT_EQ(e.name, "Stardust");
    EXPECT_EQ(e.price, 20);
    EXPECT_EQ(e.reverseProbability, 30);
    EXPECT_EQ(e.ballImage, "a");
    EXPECT_EQ(e.ballImageShop, "b");
    // The file does not say which skins are unlocked; an entry is read as locked.
    EXPECT_FALSE(e.isUnlocked);
    EXPECT_FLOAT_EQ(e.triangleColor.g, 0.5f);
    EXPECT_FLOAT_EQ(e.inkColor.b, 0.4f);
    EXPECT_FLOAT_EQ(e.inkOutline.a, 0.5f);
    // The material's name is made from the skin's type, not from its display name "Stardust".
    EXPECT_EQ(e.ballMaterial->name, "Ball_SPARKLE");
    EXPECT_EQ(e.ballMaterial->shader, "sparkle");
    EXPECT_FLOAT_EQ(e.ballMaterial->color.g, 0.25f);
    // The file's "color2" is stored under "_Color2", the key by which the second colour is looked
    // up.
    EXPECT_EQ(e.ballMaterial->colors.at("_Color2").a, 1.0f);
    // Exactly one error shows that none of the fields above was complained about.
    EXPECT_EQ(engine->log().CountErrors(), 1u);
    EXPECT_TRUE(HasError("no DEFAULT skin")) << "the only complaint about a catalogue of one priced skin";
}

TEST_F(BallCatalogueFileTest, BadEntriesAreLoggedAndSkippedOrGivenDefaults) {
    struct Case {
        const char* entry;
        std::size_t kept;
        const char* error;
    };
    // An unusable type, a repeated type or a negative price drops the entry; a bad colour, shader,
    // ink or probability only replaces that value. Of two entries of one type the first is kept. A
    // colour component of 2 is refused like a missing one, while a probability of 140 is reduced
    // to 100.
    const Case cases[] = {
        {R"({"ballType": "PLAID"})", 0, "skipped: unknown ballType \"PLAID\""},
        {R"({"price": 3})", 0, "skipped: unknown ballType \"\""},
        {R"({"ballType": "DEFAULT"}, {"ballType": "DEFAULT", "price": 9})", 1,
         "(DEFAULT) skipped: the type is already"},
        {R"({"ballType": "KAZ", "price": -5})", 0, "(KAZ) skipped: negative price -5"},
        {R"({"ballType": "KAZ", "triangleColor": [1, 1]})", 1, "\"triangleColor\" is not four numbers"},
        {R"({"ballType": "KAZ", "triangleColor": [1, 2, 1, 1]})", 1, "\"triangleColor\" is not four numbers"},
        {R"({"ballType": "KAZ", "material": {"shader": "velvet"}})", 1, "unknown shader \"velvet\""},
        {R"({"ballType": "KAZ"})", 1, "no \"material\" object"},
        {R"({"ballType": "KAZ", "reverseProbability": 140})", 1, "outside 0..100; clamped"},
        {R"({"ballType": "KAZ", "ink": [0, 0, 0, 1]})", 1, "\"ink\" is not an object; the answer is written in white"},
        {R"({"ballType": "KAZ", "ink": {"color": [0, 0, 2, 1]}})", 1, "ink: \"color\" is not four numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Removes the errors of the case before, which could otherwise satisfy the check for this
        // one. The errors are not counted, because most samples also lack a DEFAULT skin and that
        // is logged too.
        engine->log().ClearCapture();
        // The sample is placed between the brackets of the array, so one string can hold two
        // entries, as the repeated DEFAULT does.
        const auto catalogue = OrvaneGames::LoadBallCatalogue(std::string(R"({"balls": [)") + c.entry + "]}");
        EXPECT_EQ(catalogue.size(), c.kept);
        EXPECT_TRUE(HasError(c.error));
        for (const auto& e : catalogue) {
            ASSERT_TRUE(e.ballMaterial) << "a kept entry always has a material";
            EXPECT_EQ(e.triangleColor.r, 1.0f);
            EXPECT_LE(e.reverseProbability, 100);
            // The last sample asks for a blue of 2. Getting 1 shows that the whole colour went
            // back to white; an outline alpha of 0 means that none is drawn.
            EXPECT_EQ(e.inkColor.b, 1.0f) << "a bad ink leaves the white one";
            EXPECT_EQ(e.inkOutline.a, 0.0f);
        }
    }
}

TEST_F(BallCatalogueFileTest, ASkinAddedByNameInTheDataFollowsTheBuiltInOnes) {
    EXPECT_FALSE(ParseBallType("NEON")) << "a fresh engine knows only the built-in skins";
    // NEON is declared in "addedBallTypes" before it is used as a type. PLAID is used without
    // being declared and is skipped, although its entry is otherwise complete.
    const auto catalogue = OrvaneGames::LoadBallCatalogue(R"({"addedBallTypes": ["NEON"], "balls": [
        {"ballType": "DEFAULT", "material": {"shader": "default"}},
        {"ballType": "NEON", "name": "Neon", "nameLocalizationKey": "BALL_NEON", "price": 2,
         "material": {"shader": "glossy", "color": [0.1, 0.9, 0.8, 1]}},
        {"ballType": "PLAID", "material": {"shader": "glossy"}}]})");
    ASSERT_EQ(catalogue.size(), 2u);
    const auto& neon = catalogue[1];
    // Added skins are numbered straight after PUMPKIN, the last built-in one, so the first of them
    // gets the next value.
    EXPECT_EQ(static_cast<int>(neon.ballType), static_cast<int>(BallType::PUMPKIN) + 1);
    EXPECT_EQ(BallTypeName(neon.ballType), "NEON");
    EXPECT_EQ(ParseBallType("NEON"), neon.ballType);
    EXPECT_EQ(neon.ballMaterial->name, "Ball_NEON");
    EXPECT_EQ(neon.ballMaterial->shader, "glossy");
    EXPECT_TRUE(HasError("skipped: unknown ballType \"PLAID\"")) << "only declared names become skins";
    EXPECT_EQ(engine->log().CountErrors(), 1u);

    // A second load that declares the same name must not give it a new number, or types already
    // held by entries and cards would no longer match.
    OrvaneGames::LoadBallCatalogue(R"({"addedBallTypes": ["NEON"], "balls": []})");
    EXPECT_EQ(ParseBallType("NEON"), neon.ballType) << "adding a name again keeps its value";
}

TEST_F(BallCatalogueFileTest, AnAddedSkinWithABuiltInOrMalformedNameIsRefused) {
    struct Case {
        const char* name;
        const char* error;
    };
    // Refused are a built-in name, which would give one skin two values, and names that are lower
    // case, contain a space or are empty.
    const Case cases[] = {
        {"KNITTED", "cannot add the skin \"KNITTED\": it is a built-in skin"},
        {"neon", "cannot add the skin \"neon\": a skin's name is upper case"},
        {"NE ON", "cannot add the skin \"NE ON\": a skin's name is upper case"},
        {"", "cannot add the skin \"\": a skin's name is upper case"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->log().ClearCapture();
        const auto catalogue = OrvaneGames::LoadBallCatalogue(std::string(R"({"addedBallTypes": [")") + c.name +
                                                              R"("], "balls": [{"ballType": "DEFAULT"}]})");
        EXPECT_TRUE(HasError(c.error));
        // Refusing a name does not stop the load: the DEFAULT entry is still read.
        EXPECT_EQ(catalogue.size(), 1u);
    }
    // The first value after the built-in ones still has no name after the four refusals.
    // BallTypeName answers "DEFAULT" for a value it does not know.
    EXPECT_EQ(BallTypeName(static_cast<BallType>(static_cast<int>(BallType::PUMPKIN) + 1)), "DEFAULT")
        << "nothing was added";
}

TEST_F(BallCatalogueFileTest, TextThatIsNoCatalogueGivesAnEmptyOne) {
    // In turn: no text, an array instead of an object, an object without "balls", and JSON that
    // breaks off inside an entry. Each must give an empty catalogue and at least one error, not a
    // partly read one.
    for (const char* text : {"", "[1, 2]", "{\"skins\": []}", "{\"balls\": [ {\"ballType\": "}) {
        SCOPED_TRACE(text);
        engine->log().ClearCapture();
        EXPECT_TRUE(OrvaneGames::LoadBallCatalogue(text).empty());
        EXPECT_GE(engine->log().CountErrors(), 1u);
    }
    engine->log().ClearCapture();
    // This text is well formed and its entry is valid, so the missing DEFAULT skin is reported for
    // the catalogue as a whole.
    OrvaneGames::LoadBallCatalogue(R"({"balls": [{"ballType": "KAZ", "material": {"shader": "toon"}}]})");
    EXPECT_TRUE(HasError("no DEFAULT skin"));
}

}  // namespace

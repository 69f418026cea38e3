// The carousel: card count and step, ball scales by distance from the nearest card, the snap to the
// nearest card after a wait, a fling or a drag, and the card row that makes positions line up.
#include "shop/PanelBallsHandler.h"

#include <array>
#include <cmath>

#include "ShopTestSupport.h"

namespace {

class PanelBallsHandlerTest : public ShopTest::ShopFixture {
protected:
    // A carousel of `count` cards whose last snap has ended.
    void Build(int count) {
        MakeCarousel();
        AddCards(count);
        RunRoutines();
    }
    // Where a snap from `position` with no wait comes to rest.
    float SnapFrom(float position) {
        scroll->horizontalNormalizedPosition = position;
        carousel->MagneteToNearest(0.0f);
        RunRoutines();
        return scroll->horizontalNormalizedPosition;
    }
    std::vector<float> Scales() const {
        std::vector<float> out;
        for (auto* card : carousel->cards()) out.push_back(card->ballScale());
        return out;
    }
};

TEST_F(PanelBallsHandlerTest, SnapsToTheNearestCard) {
    struct Case {
        int cards;
        float from, to;
        int nearest;
    };
    const Case cases[] = {
        {1, 0.3f, 0.0f, 0}, {1, 0.9f, 0.0f, 0},  {13, 0.5f, 0.5f, 6}, {13, 0.52f, 0.5f, 6}, {5, 0.125f, 0.25f, 1},
        {5, 0.1f, 0.0f, 0}, {5, -0.1f, 0.0f, 0}, {5, 1.1f, 1.0f, 4},  {5, 0.62f, 0.5f, 2},  {5, 0.63f, 0.75f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cards << " cards from " << c.from);
        MakeEngine();
        Build(c.cards);
        EXPECT_EQ(carousel->cardCount(), c.cards);
        EXPECT_FLOAT_EQ(carousel->step(), c.cards > 1 ? 1.0f / static_cast<float>(c.cards - 1) : 1.0f);
        scroll->horizontalNormalizedPosition = c.from;
        EXPECT_EQ(carousel->NearestIndex(), c.nearest);
        EXPECT_FLOAT_EQ(SnapFrom(c.from), c.to);
    }
}

TEST_F(PanelBallsHandlerTest, BallsScaleWithTheirDistanceFromTheNearestCard) {
    Build(5);
    struct Case {
        float position;
        std::vector<float> scales;
    };
    const Case cases[] = {
        {0.25f, {150, 250, 150, 150, 150}},  {0.3f, {150, 230, 170, 150, 150}},
        {0.125f, {200, 200, 150, 150, 150}},  // halfway: card 1 is the nearest, card 0 its neighbour
        {-0.1f, {210, 150, 150, 150, 150}},  {1.0f, {150, 150, 150, 150, 250}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        scroll->horizontalNormalizedPosition = c.position;
        carousel->ScaleNearest();
        const auto scales = Scales();
        ASSERT_EQ(scales.size(), c.scales.size());
        for (std::size_t i = 0; i < scales.size(); ++i) EXPECT_NEAR(scales[i], c.scales[i], 1e-3f) << "card " << i;
    }
}

TEST_F(PanelBallsHandlerTest, ASnapWaitsAFrameThenGlidesForMagneteTime) {
    Build(5);
    scroll->horizontalNormalizedPosition = 0.4f;
    carousel->MagneteToNearest(0.0f);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.4f) << "the target is not taken at once";

    // Frame 1 ends the wait and takes the first glide step: a sixth of the way with 1/60 s frames.
    std::vector<float> path;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        path.push_back(scroll->horizontalNormalizedPosition);
    }
    EXPECT_NEAR(path[0], 0.4f + 0.1f / 6.0f, 1e-4f);
    EXPECT_NEAR(path[2], 0.45f, 1e-4f);
    EXPECT_LT(path[4], 0.5f);
    EXPECT_NEAR(path[5], 0.5f, 1e-5f) << "the target is reached once 0.1 s have passed";
    EXPECT_FLOAT_EQ(path[7], 0.5f);
    EXPECT_EQ(engine->routines().RunningCount(), 0u);
    EXPECT_FLOAT_EQ(Scales()[2], 250.0f) << "the glide scales the balls as it moves";
}

TEST_F(PanelBallsHandlerTest, TheDefaultWaitHoldsTheSnapForMaxWaitTime) {
    Build(5);
    scroll->horizontalNormalizedPosition = 0.3f;
    carousel->MagneteToNearest();
    Frames(9);  // 0.15 s
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.3f);
    RunRoutines();
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.25f);
}

TEST_F(PanelBallsHandlerTest, AFlingKeepsTheSnapWaitingUntilItIsSlow) {
    Build(5);
    // Content 1080 + 4 x 480 wide in a 1080 view: 1920 scrollable units.
    EXPECT_FLOAT_EQ(row->spacing + 420.0f, 480.0f);
    scroll->inertia = false;  // the speed stays where the test puts it
    scroll->horizontalNormalizedPosition = 0.3f;
    scroll->velocity = 600.0f / 1920.0f;
    EXPECT_NEAR(carousel->ContentVelocity(), 600.0f, 1e-2f);
    carousel->MagneteToNearest(0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.3f);
    EXPECT_EQ(engine->routines().RunningCount(), 1u);

    scroll->velocity = -490.0f / 1920.0f;
    RunRoutines();
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.25f);
    EXPECT_EQ(scroll->velocity, 0.0f) << "the view stops coasting once the glide has the position";
}

TEST_F(PanelBallsHandlerTest, LettingGoOfADragSnapsAndMovingRescales) {
    Build(5);
    scroll->BeginDrag();
    for (float p : {0.1f, 0.2f, 0.3f, 0.3f}) {
        scroll->DragTo(p);
        Frames(1);
    }
    EXPECT_NEAR(Scales()[1], 230.0f, 1e-3f) << "scales follow the drag";
    Frames(20);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.3f) << "no snap while the finger is down";
    scroll->EndDrag();
    Frames(1);  // the carousel notices the release in its next update
    RunRoutines();
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.25f);
    EXPECT_FLOAT_EQ(Scales()[1], 250.0f);
}

TEST_F(PanelBallsHandlerTest, HidingTheCarouselEndsItsSnap) {
    Build(5);
    scroll->horizontalNormalizedPosition = 0.3f;
    carousel->MagneteToNearest();
    panel->SetActive(false);
    EXPECT_EQ(engine->routines().RunningCount(), 0u);
    Frames(20);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.3f);
    carousel->MagneteToNearest(0.0f);
    EXPECT_EQ(engine->routines().RunningCount(), 0u) << "no routine is started on a hidden carousel";

    // Showing it again realigns it.
    panel->SetActive(true);
    RunRoutines();
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition, 0.25f);
}

TEST_F(PanelBallsHandlerTest, FindsItsScrollViewAndCopesWithoutOne) {
    MakeCarousel();
    carousel->scrollR = nullptr;
    AddCards(3);
    EXPECT_EQ(carousel->scrollR, scroll);
    EXPECT_EQ(carousel->cardCount(), 3);

    Platform::GameObject& lone = engine->scene().CreateObject("Lone");
    auto& orphan = lone.AddComponent<PanelBallsHandler>();
    EXPECT_TRUE(HasError("PanelBallsHandler on \"Lone\": no scroll view found"));
    EXPECT_EQ(orphan.cardCount(), 0);
    orphan.ScaleNearest();
    orphan.MagneteToNearest();
    EXPECT_EQ(orphan.NearestIndex(), 0);
}

TEST_F(PanelBallsHandlerTest, TheRowPutsEachCardInPlaceAtItsPosition) {
    Build(4);
    const auto* contentRect = content->GetComponent<Platform::RectLayout>();
    EXPECT_FLOAT_EQ(contentRect->size.x, 1080.0f + 3 * 480.0f);
    const float scrollable = contentRect->size.x - 1080.0f;
    const auto cards = carousel->cards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const auto* rect = cards[i]->GetComponent<Platform::RectLayout>();
        const float position = static_cast<float>(i) * carousel->step();
        // The card's centre, seen from the view's left edge with the content moved by the scroll position.
        const float centreInView = rect->anchor.x * contentRect->size.x + rect->offset.x - position * scrollable;
        EXPECT_FLOAT_EQ(centreInView, 540.0f) << "card " << i;
    }
}

}  // namespace

namespace {

class PanelBallsHandlerViewTest : public PanelBallsHandlerTest {};

TEST_F(PanelBallsHandlerViewTest, NeighboursShowTheirFaceCutToTheViewAndThePageIsCounted) {
    MakeCarousel();
    row->spacing = 150.0f;  // a 570 stride in the 1080 view: a neighbour's 180 innermost units show
    Platform::GameObject& page = engine->scene().CreateObject("Page", panel);
    auto& label = page.AddComponent<Platform::UITextMeshLabel>();
    carousel->pageLabel = &label;
    AddCards(3);
    RunRoutines();
    struct Case {
        float position;
        const char* page;
        // Each card's face: its width and centre in the card, and the fade of its words.
        std::vector<std::array<float, 3>> faces;
    };
    const Case cases[] = {
        {0.0f, "1 / 3", {{420.0f, 0.0f, 1.0f}, {180.0f, -120.0f, 0.0f}, {0.0f, -210.0f, 0.0f}}},
        {0.5f, "2 / 3", {{180.0f, 120.0f, 0.0f}, {420.0f, 0.0f, 1.0f}, {180.0f, -120.0f, 0.0f}}},
        // Half-way between two cards the words of both have faded out; a quarter of the way, half in.
        {0.25f, "2 / 3", {{420.0f, 0.0f, 0.0f}, {420.0f, 0.0f, 0.0f}, {0.0f, -210.0f, 0.0f}}},
        {0.125f, "1 / 3", {{420.0f, 0.0f, 0.5f}, {322.5f, -48.75f, 0.0f}, {0.0f, -210.0f, 0.0f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.position);
        scroll->horizontalNormalizedPosition = c.position;
        carousel->ScaleNearest();
        EXPECT_EQ(label.text, c.page);
        const auto cards = carousel->cards();
        ASSERT_EQ(cards.size(), c.faces.size());
        for (std::size_t i = 0; i < cards.size(); ++i) {
            EXPECT_NEAR(cards[i]->cardBack->size.x, c.faces[i][0], 0.01f) << "card " << i;
            EXPECT_NEAR(cards[i]->cardBack->offset.x, c.faces[i][1], 0.01f) << "card " << i;
            EXPECT_NEAR(cards[i]->details->alpha, c.faces[i][2], 0.01f) << "card " << i;
        }
    }
}

}  // namespace

// The share picture: the ball framed in the square whatever its place on screen, its answer on it, the
// caption under it, and nothing of the interface.
#include "platform/backends/render/SharePicture.h"

#include "RenderFixture.h"

namespace {

using RenderTest::Picture;
using RenderTest::Rgb;

class SharePictureTest : public RenderTest::RenderFixture {
protected:
    static constexpr int kSide = 1080;
    void SetUp() override { Start(kSide, kSide); }

    Picture Share(const std::string& caption) {
        Platform::ShareRequest request;
        request.caption = caption;
        request.subjectCentre = ball.object->transform().position();
        request.subjectRadius = 0.53f * kBallScale;
        request.size = kSide;
        engine->Step(1.0f / 60.0f);
        context->Bind();
        Platform::Render::DrawSharePicture(*renderer, engine->scene(), 0.0f, request);
        return {kSide, kSide, context->Read()};
    }
    // A scene as the game's: the ball off the middle of the screen, a panel of the interface over it.
    void Build(const std::string& answer) {
        AddCamera();
        ball = AddBall({0.1f, 0.1f, 0.12f, 1.0f});
        ball.object->transform().localPosition = {1.5f, 2.0f, 0.0f};
        ball.label->text = answer;
        ball.label->color = {1.0f, 1.0f, 1.0f, 1.0f};
        AddImage(AddCanvas(), "Panel", {}, {1080.0f, 1920.0f}, "", {1.0f, 0.2f, 0.2f, 1.0f});
    }

    Ball ball;
    // Where the ball is to sit: centred across, its centre 56 % of the side up from the bottom.
    const float centreX = kSide * 0.5f, centreY = kSide * (1.0f - Platform::Render::kShareSubjectCentre);
    // The ball's own surface, inside its glass.
    const float radius = kSide * Platform::Render::kShareSubjectRadius / 1.06f;
};

TEST_F(SharePictureTest, TheBallIsFramedWithItsAnswerAndTheCaptionAndNoInterface) {
    Build("YES");
    const Picture picture = Share("Lumora");
    const Rgb background = RenderTest::ToRgb(kBackground);
    // No trace of the red panel that covers the whole screen in the game's own frames.
    EXPECT_LT(picture.At(10, 10).Distance(background), 0.1f);
    EXPECT_LT(picture.At(kSide - 10, kSide / 2).Distance(background), 0.1f);
    // The ball sits where it should, at its size: its surface differs from the sky, the sky beyond it not.
    EXPECT_GT(picture.MeanInRing(centreX, centreY, radius * 0.75f, radius * 0.92f).Distance(background), 0.05f);
    EXPECT_LT(picture.MeanInRing(centreX, centreY, radius * 1.2f, radius * 1.3f).Distance(background), 0.08f);
    // The triangle (blue) is at the ball's centre.
    const Rgb triangle = picture.MeanInBox(int(centreX) - 30, int(centreY) - 60, int(centreX) + 30, int(centreY) - 20);
    EXPECT_GT(triangle.b, triangle.r + 0.2f);
    // The caption: light letters in the band under the ball.
    const int captionY = int(kSide * (1.0f - Platform::Render::kShareCaptionCentre));
    EXPECT_GT(picture.CountDifferent(kSide / 2 - 250, captionY - 50, kSide / 2 + 250, captionY + 50, background, 0.8f),
              800);

    // The answer's letters are on the triangle, and the caption's are gone without a caption.
    ball.label->text.clear();
    const Picture plain = Share("");
    int answerPixels = 0;
    for (int y = int(centreY) - 120; y < int(centreY) + 40; ++y)
        for (int x = int(centreX) - 120; x < int(centreX) + 120; ++x)
            answerPixels += picture.At(x, y).Distance(plain.At(x, y)) > 0.3f;
    EXPECT_GT(answerPixels, 150);
    EXPECT_EQ(plain.CountDifferent(kSide / 2 - 250, captionY - 50, kSide / 2 + 250, captionY + 50, background, 0.8f),
              0);
}

}  // namespace

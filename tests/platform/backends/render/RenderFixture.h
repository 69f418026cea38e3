// Shared fixture of the pixel tests: a fresh headless engine and an offscreen OpenGL ES context per
// test, a small scene like the app's (camera at z = -10 with orthographic size 5, the ball, its glass,
// triangle and label, an interface canvas), and a picture read back for checking what matters.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/backends/glfw/OffscreenContext.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/render/Renderer.h"

namespace RenderTest {

// Gives each test its own engine, offscreen context and renderer, and turns the scene a test
// builds into pixels it can measure. A test adds objects through the helpers, asks for a picture,
// then averages or counts colours over rings and boxes, so that a check rests on an area rather
// than on one exact pixel. Render steps the engine and then draws; RenderThisFrame only draws.
// WorldToPixel and WorldToPixels repeat the camera's mapping, so a test can tell where an object
// should land. Objects must be added after Start, which drops the previous engine together with
// its scene.
struct Rgb {
    float r = 0, g = 0, b = 0;
    // The sum over the three channels, so it runs from 0 to 3 for channels in 0..1: from (1, 0.2,
    // 0.2) to (0.05, 0.04, 0.12) it is 0.95 + 0.16 + 0.08 = 1.19.
    float Distance(Rgb o) const { return std::fabs(r - o.r) + std::fabs(g - o.g) + std::fabs(b - o.b); }
};

inline Rgb ToRgb(Platform::Color c) { return {c.r, c.g, c.b}; }

// A picture read back from the GPU, top row first, channels 0..1.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Rgb At(int x, int y) const {
        // Four bytes a pixel, row after row: in a picture 540 wide, pixel (10, 2) starts at byte
        // (2 * 540 + 10) * 4 = 4360. The caller keeps x and y inside the picture.
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f};
    }
    // Mean over the pixels whose distance from (cx, cy) lies in [inner, outer).
    Rgb MeanInRing(float cx, float cy, float inner, float outer) const {
        Rgb sum;
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Measured from the pixel's centre: with cx = 540, pixels 539 and 540 are both
                // half a pixel away, so the ring is symmetric.
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                // The outer bound is left out, so two rings that meet at a radius share no pixel.
                if (d < inner || d >= outer) continue;
                const Rgb p = At(x, y);
                sum.r += p.r;
                sum.g += p.g;
                sum.b += p.b;
                ++n;
            }
        // A ring that holds no pixel gives black instead of a division by zero.
        return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
    }
    // x1 and y1 are exclusive, and the box is clipped to the picture, so it may reach past the
    // edges; a box wholly outside gives black.
    Rgb MeanInBox(int x0, int y0, int x1, int y1) const {
        Rgb sum;
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const Rgb p = At(x, y);
                sum.r += p.r;
                sum.g += p.g;
                sum.b += p.b;
                ++n;
            }
        return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
    }
    // Pixels in the box that differ from `reference` by more than `tolerance` (summed over channels).
    int CountDifferent(int x0, int y0, int x1, int y1, Rgb reference, float tolerance) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
                if (At(x, y).Distance(reference) > tolerance) ++n;
        return n;
    }
};

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 540;
    // 960 pixels over the camera's ten world units make 96 pixels a unit, so the picture shows 540
    // / 96 = 5.625 units across.
    static constexpr int kHeight = 960;
    static constexpr float kOrthoSize = 5.0f;
    static constexpr float kBallScale = 2.25f;
    static inline const Platform::Color kBackground{0.05f, 0.04f, 0.12f, 1.0f};

    void SetUp() override { Start(kWidth, kHeight); }
    // The reverse of the order in which Start makes them, so the renderer goes while the context
    // it was initialised on still exists. Resetting an empty pointer does nothing, which lets
    // Start call this before anything has been made.
    void TearDown() override {
        renderer.reset();
        context.reset();
        engine.reset();
    }

    // May be called again with another size, as it first drops what is there. A failed ASSERT
    // returns from this function only, not from its caller.
    void Start(int width, int height) {
        TearDown();
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        options.width = width;
        options.height = height;
        engine = Platform::Headless::CreateEngine(options);
        ASSERT_NE(engine, nullptr);
        std::string error;
        context = Platform::Desktop::OffscreenContext::Create(width, height, &error);
        ASSERT_NE(context, nullptr) << error;
        renderer = std::make_unique<Platform::Render::Renderer>();
        ASSERT_TRUE(renderer->Initialize({}, &error)) << error;
    }

    Platform::GameObject& Object(const std::string& name, Platform::GameObject* parent = nullptr) {
        return engine->scene().CreateObject(name, parent);
    }

    Platform::Camera& AddCamera() {
        Platform::GameObject& object = Object("Main Camera");
        object.transform().localPosition = {0.0f, 0.0f, -10.0f};
        auto& camera = object.AddComponent<Platform::Camera>();
        // Half the height of the view, in world units. WorldToPixel uses the same constant and
        // takes the camera to stand at x = y = 0, so moving or resizing the camera makes its
        // answers wrong.
        camera.orthographicSize = kOrthoSize;
        camera.backgroundColor = kBackground;
        return camera;
    }

    static std::shared_ptr<Platform::Material> MakeMaterial(const std::string& shader, Platform::Color color) {
        // A new material on each call, so that recolouring one object leaves the others as they
        // are.
        auto material = std::make_shared<Platform::Material>();
        material->shader = shader;
        material->color = color;
        return material;
    }

    // Pointers into the engine's scene, not owned here. The triangle and label stay null when the
    // ball is made without contents.
    struct Ball {
        Platform::GameObject* object = nullptr;
        Platform::MeshRenderer* mesh = nullptr;
        Platform::SpriteRenderer* triangle = nullptr;
        Platform::TextMesh* label = nullptr;
    };
    // The app's ball: a sphere with a glass shell, and a triangle carrying a label inside it.
    Ball AddBall(Platform::Color color, bool withContents = true) {
        Ball ball;
        ball.object = &Object("Ball");
        ball.object->transform().localScale = {kBallScale, kBallScale, kBallScale};
        ball.mesh = &ball.object->AddComponent<Platform::MeshRenderer>();
        ball.mesh->materials = {MakeMaterial("default", color)};
        Platform::GameObject& glass = Object("Glass", ball.object);
        // Relative to the ball, so the shell is 6 % larger than it: 2.25 * 1.06 = 2.385 in world
        // units.
        glass.transform().localScale = {1.06f, 1.06f, 1.06f};
        auto& glassMesh = glass.AddComponent<Platform::MeshRenderer>();
        glassMesh.transparent = true;
        glassMesh.materials = {MakeMaterial("glass", {0.8f, 0.85f, 1.0f, 0.22f})};
        if (!withContents) return ball;
        Platform::GameObject& holder = Object("TriangleHolder", ball.object);
        // Scaled by the ball, this is 0.32 * 2.25 = 0.72 world units towards the camera.
        holder.transform().localPosition = {0.0f, 0.0f, -0.32f};
        Platform::GameObject& triangle = Object("Triangle", &holder);
        triangle.transform().localScale = {0.62f, 0.62f, 0.62f};
        ball.triangle = &triangle.AddComponent<Platform::SpriteRenderer>();
        ball.triangle->sprite = "triangle";
        ball.triangle->color = {0.25f, 0.3f, 0.9f, 1.0f};
        Platform::GameObject& answer = Object("Answer", &holder);
        // Slightly nearer to the camera than the triangle, so that the two do not lie in one
        // plane.
        answer.transform().localPosition = {0.0f, -0.03f, -0.01f};
        ball.label = &answer.AddComponent<Platform::TextMesh>();
        ball.label->fontSize = 0.075f;
        ball.label->width = 0.36f;
        return ball;
    }

    // The interface root: a 1080x1920 rectangle.
    Platform::GameObject& AddCanvas() {
        Platform::GameObject& canvas = Object("Canvas");
        // The same 9:16 shape as the default picture and twice its size each way.
        canvas.AddComponent<Platform::RectLayout>().size = {1080.0f, 1920.0f};
        return canvas;
    }
    Platform::GameObject& AddImage(Platform::GameObject& parent, const std::string& name, Platform::Vector2 offset,
                                   Platform::Vector2 size, const std::string& sprite, Platform::Color color) {
        Platform::GameObject& object = Object(name, &parent);
        auto& layout = object.AddComponent<Platform::RectLayout>();
        layout.offset = offset;
        layout.size = size;
        auto& image = object.AddComponent<Platform::UIImage>();
        image.sprite = sprite;
        image.color = color;
        // The object rather than its image, so that it can serve as the parent of further images.
        return object;
    }

    // A scroll view of `viewSize` on `parent`, its content (object "Content") of `contentSize`.
    Platform::ScrollView& AddScrollView(Platform::GameObject& parent, Platform::Vector2 viewSize,
                                        Platform::Vector2 contentSize) {
        Platform::GameObject& view = Object("View", &parent);
        view.AddComponent<Platform::RectLayout>().size = viewSize;
        auto& scroll = view.AddComponent<Platform::ScrollView>();
        Platform::GameObject& content = Object("Content", &view);
        content.AddComponent<Platform::RectLayout>().size = contentSize;
        scroll.content = &content;
        return scroll;
    }

    Picture Render() {
        engine->Step(1.0f / 60.0f);
        return RenderThisFrame();
    }
    // The frame as it stands, without stepping: two pictures of one frame differ only where the test
    // changed the scene between them.
    Picture RenderThisFrame() {
        // Bound before each draw, so that the draw and the read-back use this context whatever was
        // bound before.
        context->Bind();
        renderer->Render(engine->scene(), static_cast<float>(engine->time().time), context->width(), context->height());
        return {context->width(), context->height(), context->Read()};
    }

    // Pixel position (top row first) of a world point seen by the fixture's camera.
    Platform::Vector2 WorldToPixel(Platform::Vector3 world) const {
        // At 540x960 halfW is 2.8125, so the world point (1, 1) lands at x = (0.1778 + 0.5) * 540
        // = 366 and y = (0.5 - 0.1) * 960 = 384. World y grows upwards and pixel rows downwards,
        // hence the minus. Depth plays no part in an orthographic view.
        const float halfH = kOrthoSize;
        const float halfW = halfH * static_cast<float>(context->width()) / static_cast<float>(context->height());
        return {(world.x / halfW * 0.5f + 0.5f) * context->width(),
                (0.5f - world.y / halfH * 0.5f) * context->height()};
    }
    // At the default size one unit is 96 pixels, so a length of 2.25 gives 216.
    float WorldToPixels(float length) const { return length / (2.0f * kOrthoSize) * context->height(); }

    // Declared in the order Start makes them, so that plain destruction runs in the same order as
    // TearDown.
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::Desktop::OffscreenContext> context;
    std::unique_ptr<Platform::Render::Renderer> renderer;
};

}  // namespace RenderTest

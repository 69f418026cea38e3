// The browser backend's own arithmetic: which browsers count as mobile or draw in software, frame
// time clamping, the drawing buffer's size, device motion into g, page coordinates into framebuffer
// pixels, and wheel deltas into notches.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/backends/web/WebBackend.h"
#include "platform/backends/web/WebInput.h"

namespace {

using Platform::Web::WebInput;

TEST(WebBackend, MobileFromTheUserAgent) {
    struct Case {
        const char* userAgent;
        int maxTouchPoints;
        bool mobile;
    };
    const Case cases[] = {
        {"Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile "
         "Safari/537.36",
         5, true},
        {"Mozilla/5.0 (Linux; Android 13; SM-X200) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Safari/537.36",
         10, true},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "Mobile/15E148",
         5, true},
        {"Mozilla/5.0 (Android 14; Mobile; rv:127.0) Gecko/127.0 Firefox/127.0", 5, true},
        // An iPad asks for the desktop site and looks like a Mac, but a Mac has no touch screen.
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 "
         "Safari/605.1.15",
         5, true},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.5 "
         "Safari/605.1.15",
         0, false},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) HeadlessChrome/126.0 Safari/537.36", 0,
         false},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Safari/537.36",
         10, false},
        {"", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::Web::IsMobileUserAgent(c.userAgent, c.maxTouchPoints), c.mobile) << c.userAgent;
}

TEST(WebBackend, SoftwareRasterizersFromTheUnmaskedRenderer) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"ANGLE (Microsoft, Microsoft Basic Render Driver Direct3D11 vs_5_0 ps_5_0, D3D11)", true},
        {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false},
        {"Apple GPU", false},
        {"Adreno (TM) 740", false},
        {"", false},  // a browser that does not say
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::Web::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(WebBackend, FrameTimeIsClampedAndNeverNegative) {
    EXPECT_FLOAT_EQ(Platform::Web::ClampFrameTime(1.0 / 60.0), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Platform::Web::ClampFrameTime(5.0), Platform::Web::kMaxFrameTime);  // back from a hidden tab
    EXPECT_EQ(Platform::Web::ClampFrameTime(-0.01), 0.0f);                              // a clock that stepped back
    EXPECT_EQ(Platform::Web::ClampFrameTime(std::nan("")), 0.0f);
}

TEST(WebBackend, DrawingBufferFollowsThePixelRatioUpToItsLimitAndThePinchZoom) {
    struct Case {
        double cssWidth, cssHeight, ratio;
        int width, height;
        double pinchZoom = 1.0;
    };
    const Case cases[] = {
        {360, 640, 1.0, 360, 640, 1.0},
        {360, 640, 1.0, 720, 1280, 2.0},     // pinched to twice the size: twice the pixels
        {360, 780, 3.0, 1440, 3120, 2.0},    // the 2x cap, then the pinch
        {1500, 3000, 2.0, 2048, 4096, 1.0},  // never beyond what WebGL 2 offers
        {360, 780, 3.0, 720, 1560},          // a 3x phone draws at 2x
        {412.5, 915, 2.625, 825, 1830},
        {360, 640, 0.5, 360, 640},  // zoomed out: never below one pixel per CSS pixel
        {0, 0, 2.0, 1, 1},          // a canvas not laid out yet
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        Platform::Web::DrawingBufferSize(c.cssWidth, c.cssHeight, c.ratio, 2.0, w, h, c.pinchZoom);
        EXPECT_EQ(w, c.width) << c.cssWidth << "x" << c.cssHeight << " at " << c.ratio;
        EXPECT_EQ(h, c.height) << c.cssWidth << "x" << c.cssHeight << " at " << c.ratio;
    }
}

TEST(WebInput, DeviceMotionBecomesGWithTheGameAxes) {
    // Lying face up, the browser reports +9.81 on z; the game reads (0, 0, -1).
    const Platform::Vector3 flat = WebInput::AccelerationFromDeviceMotion(0.0, 0.0, 9.80665);
    EXPECT_NEAR(flat.x, 0.0f, 1e-6f);
    EXPECT_NEAR(flat.y, 0.0f, 1e-6f);
    EXPECT_NEAR(flat.z, -1.0f, 1e-6f);
    // Held upright in portrait: the game's (0, -1, 0).
    EXPECT_NEAR(WebInput::AccelerationFromDeviceMotion(0.0, 9.80665, 0.0).y, -1.0f, 1e-6f);
    EXPECT_NEAR(WebInput::AccelerationFromDeviceMotion(-19.6133, 0.0, 0.0).x, 2.0f, 1e-5f);
}

TEST(WebInput, PageCoordinatesBecomeFramebufferPixelsFromTheBottom) {
    // A 360x640 CSS canvas drawn at 720x1280.
    const auto topLeft = WebInput::ToFramebuffer(0, 0, 360, 640, 720, 1280);
    EXPECT_FLOAT_EQ(topLeft.x, 0.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 1280.0f);
    const auto centre = WebInput::ToFramebuffer(180, 320, 360, 640, 720, 1280);
    EXPECT_FLOAT_EQ(centre.x, 360.0f);
    EXPECT_FLOAT_EQ(centre.y, 640.0f);
    const auto nearBottom = WebInput::ToFramebuffer(10, 630, 360, 640, 720, 1280);
    EXPECT_FLOAT_EQ(nearBottom.x, 20.0f);
    EXPECT_FLOAT_EQ(nearBottom.y, 20.0f);
}

TEST(WebInput, WheelDeltasBecomeNotchesInEveryDeltaMode) {
    struct Case {
        double dx, dy;
        unsigned long mode;
        float notches;
    };
    const Case cases[] = {
        {0.0, 100.0, 0, 1.0f},    // a wheel notch down, in pixels
        {0.0, -300.0, 0, -3.0f},  // three up
        {25.0, 0.0, 0, 0.25f},    // part of a touchpad sweep
        {0.0, 3.0, 1, 1.0f},      // in lines
        {0.0, -1.0, 2, -1.0f},    // in pages
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(WebInput::WheelNotches(c.dx, c.dy, c.mode), c.notches)
            << c.dx << "," << c.dy << " mode " << c.mode;
    EXPECT_EQ(WebInput::WheelNotches(std::numeric_limits<double>::infinity(), 0.0, 0), 0.0f);
}

}  // namespace

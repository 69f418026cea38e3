// The smaller engine services: frame time, events, the device and its plugins, the spin body, the log.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/Event.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Time.h"

namespace PlatformTest {
namespace {

// Checks the engine's small services through a headless engine, where each Step is one frame of a
// length the test chooses. SetUp adds a listener that copies what the engine reports into
// `events`, so device actions can be compared as one ordered list. The Event test stands alone and
// needs no engine. The others act on a service, run frames where time matters, and read the state
// back.
class EngineServicesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The base SetUp has to come first, since it creates the engine. TearDown drops that
        // engine before the fixture's members go, so the listener does not outlive the list it
        // writes to.
        engine->events().AddListener(
            [this](const std::string& kind, const std::string& detail) { events.emplace_back(kind, detail); });
    }
    std::vector<std::pair<std::string, std::string>> events;
};

TEST_F(EngineServicesTest, TimeIsSampledOncePerFrameFromTheFixedStep) {
    // A reference, so every check below reads the values of the latest frame.
    const auto& time = engine->time();
    EXPECT_EQ(time.frameCount, 0u);
    Frames(1);
    EXPECT_EQ(time.frameCount, 1u);
    EXPECT_EQ(time.time, 0.0) << "the first frame starts the clock";
    EXPECT_FLOAT_EQ(time.deltaTime, kFrame);
    Frames(60);
    EXPECT_NEAR(time.time, 1.0, 1e-6);
    scene().loadTime = 0.5;
    Frames(1);
    EXPECT_NEAR(time.timeSinceLevelLoad, time.time - 0.5, 1e-9);
    engine->Step(0.25f);
    EXPECT_FLOAT_EQ(time.deltaTime, 0.25f);
    // 62 fixed frames have run and the first one stood at time 0, which leaves 61 * kFrame; the
    // long step adds its 0.25 s on top.
    EXPECT_NEAR(time.time, 61.0 * kFrame + 0.25, 1e-6);
}

TEST_F(EngineServicesTest, DeviceActionsAreReportedAndQuitOnlyOnce) {
    auto& device = engine->device();
    device.Vibrate();
    device.OpenURL("https://example.org/page");
    EXPECT_FALSE(device.screenKeptAwake());
    device.KeepScreenAwake();
    EXPECT_TRUE(device.screenKeptAwake());
    device.Quit();
    device.Quit();
    EXPECT_TRUE(device.quitRequested());
    // The second Quit adds no entry, and keeping the screen awake is not reported as an event.
    EXPECT_EQ(events, (std::vector<std::pair<std::string, std::string>>{
                          {"vibrate", ""}, {"open-url", "https://example.org/page"}, {"quit", ""}}));
}

TEST_F(EngineServicesTest, QuitPluginIsReachedByNameAndMissingNamesAreLogged) {
    auto& plugins = engine->plugins();
    // Each of these three calls has one wrong name: the last, the middle, then the first. Each
    // logs one error, returns false and leaves the device running.
    EXPECT_FALSE(plugins.CallStaticThen("AN_QuitHelper", "Instance", "Missing"));
    EXPECT_FALSE(plugins.CallStaticThen("AN_QuitHelper", "Nope", "AN_Exit"));
    EXPECT_FALSE(plugins.CallStaticThen("Nobody", "Instance", "AN_Exit"));
    EXPECT_EQ(engine->log().CountErrors(), 3u);
    EXPECT_TRUE(engine->log().Contains("Plugin class not found: Nobody"));
    EXPECT_FALSE(engine->device().quitRequested());
    EXPECT_TRUE(plugins.CallStaticThen("AN_QuitHelper", "Instance", "AN_Exit"));
    EXPECT_TRUE(engine->device().quitRequested());
}

TEST_F(EngineServicesTest, DeviceReportsThePlatformItWasCreatedFor) {
    // Platform, language and version are given at creation, so the engine from SetUp is replaced;
    // its event listener goes with it.
    engine.reset();
    auto options = MakeOptions();
    options.platform = Platform::RuntimePlatform::Android;
    options.systemLanguage = Platform::SystemLanguage::German;
    options.version = "2.3.4";
    engine = Platform::Headless::CreateEngine(options);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->device().platform, Platform::RuntimePlatform::Android);
    EXPECT_TRUE(engine->device().isMobile);
    EXPECT_EQ(engine->device().systemLanguage, Platform::SystemLanguage::German);
    EXPECT_EQ(engine->device().version, "2.3.4");
}

TEST(Event, CallbacksRunInOrderAndMayUnsubscribeWhileRaised) {
    Platform::Event event;
    std::vector<std::string> calls;
    int first = 0, second = 0;
    // The addresses of the two ints serve only as subscriber keys.
    event.Add(&first, [&] {
        calls.push_back("first");
        // Removes the running callback's own entry during Invoke; the callbacks after it must
        // still run, each once.
        event.Remove(&first);
    });
    event.Add(&second, [&] { calls.push_back("second"); });
    event.Add(&second, [&] { calls.push_back("second again"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second again"}));
    EXPECT_FALSE(event.Contains(&first));
    event.Remove(&second);  // one callback of that subscriber
    EXPECT_EQ(event.Count(), 1u);
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"second again"}));
    event.Remove(&first);  // not subscribed: nothing happens
    event.Clear();
    EXPECT_TRUE(event.Empty());
}

TEST_F(EngineServicesTest, SpinBodyIntegratesTorqueDragAndItsSpeedLimitOncePerFrame) {
    auto& ball = Object("ball");
    auto& body = ball.AddComponent<Platform::Rigidbody>();
    body.angularDrag = 0.0f;
    // A torque of 60 over 1/60 s gives 1 rad/s; drag is zero so that nothing is lost.
    body.AddTorque({0, 60, 0});
    Frames(1);
    EXPECT_NEAR(body.angularVelocity.y, 1.0f, 1e-5f) << "torque acts over the frame";
    // The new speed already turns the body in the same frame: 1 rad/s for 1/60 s is about 0.95
    // degrees, well above the 0.1 degree tolerance.
    EXPECT_NEAR(Platform::Quaternion::Angle(ball.transform().rotation(),
                                            Platform::Quaternion::Euler(0, kFrame * Platform::Mathf::Rad2Deg, 0)),
                0.0f, 0.1f);
    Frames(1);
    EXPECT_NEAR(body.angularVelocity.y, 1.0f, 1e-5f) << "a torque is used up by one frame";

    // This would add 100 rad/s about z; the limit applies to the length of the whole velocity
    // vector, not to each axis.
    body.AddTorque({0, 0, 6000});
    Frames(1);
    EXPECT_NEAR(body.angularVelocity.Magnitude(), body.maxAngularVelocity, 1e-4f);

    body.angularDrag = 2.0f;
    const float before = body.angularVelocity.Magnitude();
    Frames(1);
    // Drag divides the speed by 1 + drag * frame time, here 1 + 2/60, a loss of about 3.2 percent.
    EXPECT_NEAR(body.angularVelocity.Magnitude(), before / (1.0f + 2.0f * kFrame), 1e-4f);

    body.SetEnabled(false);
    const auto frozen = ball.transform().rotation();
    Frames(3);
    EXPECT_EQ(ball.transform().rotation(), frozen) << "a disabled body does not move";
}

TEST_F(EngineServicesTest, LogKeepsLinesInOrderAndTellsErrorsApart) {
    std::vector<std::string> heard;
    engine->log().AddListener([&](Platform::LogLevel, const std::string& text) { heard.push_back(text); });
    Platform::LogInfo("first");
    Platform::LogError("second");
    ASSERT_EQ(engine->log().lines().size(), 2u);
    EXPECT_EQ(engine->log().lines()[1].level, Platform::LogLevel::Error);
    EXPECT_EQ(engine->log().CountErrors(), 1u);
    EXPECT_TRUE(engine->log().Contains("first"));
    // Contains compares whole lines, so a part of one is not found.
    EXPECT_FALSE(engine->log().Contains("firs"));
    // Without capture new lines are no longer stored, but listeners still hear them.
    engine->log().SetCapture(false);
    Platform::LogInfo("third");
    EXPECT_EQ(engine->log().lines().size(), 2u);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "third"}));
}

}  // namespace
}  // namespace PlatformTest

// The template backend, the starting point of new ones: its engine carries the shared services and its
// loop steps frames in order until the game quits.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/Time.h"
#include "platform/backends/template/TemplateBackend.h"

namespace {

using Platform::Template::CreateEngine;
using Platform::Template::Options;

TEST(TemplateBackendTest, EngineCarriesTheOptionsAndTheQuitPlugin) {
    Options options;
    options.version = "2.5";
    options.width = 300;
    options.height = 500;
    auto engine = CreateEngine(options);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->device().version, "2.5");
    EXPECT_EQ(engine->screen().width, 300);
    EXPECT_EQ(engine->screen().height, 500);
    EXPECT_TRUE(engine->plugins().CallStaticThen("AN_QuitHelper", "Instance", "AN_Exit"));
    EXPECT_TRUE(engine->device().quitRequested());
}

TEST(TemplateBackendTest, RunStepsUntilTheHostStopsOrTheGameQuits) {
    Options options;
    options.maxFrames = 7;
    auto engine = CreateEngine(options);
    EXPECT_EQ(Platform::Template::Run(*engine, options), 0);
    EXPECT_EQ(engine->time().frameCount, 7u);

    engine->device().Quit();
    EXPECT_EQ(Platform::Template::Run(*engine, options), 0);
    EXPECT_EQ(engine->time().frameCount, 7u);
}

}  // namespace

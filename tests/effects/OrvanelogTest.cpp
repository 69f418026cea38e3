// The log hook drops what it is given: messages of any type reach neither the log nor the output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/Orvanelog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

struct NotPrintable {
    int value = 7;
};

TEST(OrvanelogTest, MessagesOfAnyTypeLeaveTheLogAsItWas) {
    auto engine = Platform::Headless::CreateEngine({});
    ASSERT_NE(engine, nullptr);
    const auto before = engine->log().lines().size();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    OrvaneGames::Utils::Orvanelog::Log("text");
    OrvaneGames::Utils::Orvanelog::Log(std::string("a string"));
    OrvaneGames::Utils::Orvanelog::Log(42);
    OrvaneGames::Utils::Orvanelog::Log(NotPrintable{});
    OrvaneGames::Utils::Orvanelog::Log(std::vector<int>{1, 2});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(engine->log().lines().size(), before);
}

}  // namespace

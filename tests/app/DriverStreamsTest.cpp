// The driver's two streams: reports and events for scripts to parse, log lines apart from them.
#include "DriverFixture.h"

namespace LumoraTest {

// Calls the driver directly with two output streams, because the fixture's Run passes only one.
// The pair of tests pins down which lines go where and the exit status: 1 when a command fails
// while running, 2 when the script cannot be parsed.
TEST_F(DriverTest, LogLinesGoToTheLogStreamAndReportsToTheOther) {
    std::istringstream in("frames 2\nprint state\nclick NoSuchControl\nquit\n");
    std::ostringstream out, log;
    EXPECT_EQ(Lumora::App::RunDriver(options, in, out, log), 1) << "the click fails";
    EXPECT_EQ(Lines(out.str(), "state ").size(), 1u) << out.str();
    EXPECT_FALSE(Lines(out.str(), "event ").empty()) << out.str();
    EXPECT_TRUE(Lines(out.str(), "info: ").empty()) << out.str();
    EXPECT_TRUE(Lines(out.str(), "error: ").empty()) << out.str();
    EXPECT_FALSE(Lines(log.str(), "info: ").empty()) << log.str();
    EXPECT_EQ(Lines(log.str(), "error: line 3: click: no control is called \"NoSuchControl\"").size(), 1u) << log.str();
    EXPECT_TRUE(Lines(log.str(), "state ").empty()) << log.str();
}

TEST_F(DriverTest, AScriptThatCannotBeParsedIsReportedOnTheLogStream) {
    std::istringstream in("frames 2\nfly away\n");
    std::ostringstream out, log;
    EXPECT_EQ(Lumora::App::RunDriver(options, in, out, log), 2);
    // The valid first line prints nothing either, since the whole script is parsed before any of
    // it runs.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(Lines(log.str(), "error: line 2:").size(), 1u) << log.str();
}

}  // namespace LumoraTest

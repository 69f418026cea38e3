// The wall clock: calendar conversion, the fixed clock of headless runs, a host's clock and time zone.
#include "platform/WallClock.h"

#include "EngineFixture.h"

namespace {

using Platform::CalendarTime;
using Platform::WallClock;

// Checks how Unix seconds become calendar fields and text, then the clock an engine carries, first
// as a headless run sets it up and then with a source given from outside. The engine tests take
// Unix seconds from Now and pass them through Local before formatting them.
TEST(WallClockCalendar, UnixSecondsBecomeTheirCalendarTime) {
    struct Case {
        std::int64_t seconds;
        CalendarTime expected;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {-1, {1969, 12, 31, 23, 59, 59}},
        {951782400, {2000, 2, 29, 0, 0, 0}},      // a leap day of a year divisible by 400
        {4107542399, {2100, 2, 28, 23, 59, 59}},  // 2100 is no leap year: 1 March follows
        {4107542400, {2100, 3, 1, 0, 0, 0}},
        {WallClock::kFixedStart, {2026, 1, 1, 12, 0, 0}},
        {1798761599, {2026, 12, 31, 23, 59, 59}},
    };
    for (const Case& c : cases) {
        const CalendarTime t = WallClock::FromUnix(c.seconds);
        // The compact text holds all six fields, so one comparison covers them and a failure
        // prints readable times.
        EXPECT_EQ(WallClock::FormatCompact(t), WallClock::FormatCompact(c.expected)) << c.seconds;
    }
    // Single digits are padded with a zero, and the 59 seconds are dropped, not rounded up to
    // 09:06.
    EXPECT_EQ(WallClock::FormatMinutes({2026, 3, 7, 9, 5, 59}), "2026-03-07 09:05");
    EXPECT_EQ(WallClock::FormatCompact({2026, 3, 7, 9, 5, 59}), "20260307-090559");
}

class WallClockTest : public ::testing::Test {
protected:
    std::unique_ptr<Platform::Engine> Make(std::int64_t start) {
        Platform::Headless::Options options;
        options.wallClockStart = start;
        return Platform::Headless::CreateEngine(options);
    }
};

TEST_F(WallClockTest, AHeadlessClockStartsWhereToldAndRunsWithTheFrames) {
    auto engine = Make(1000);
    const WallClock& clock = WallClock::Of(*engine);
    EXPECT_EQ(clock.Now(*engine), 1000);
    for (int i = 0; i < 150; ++i) engine->Step(PlatformTest::kFrame);
    // Now gives whole seconds: 1000 + 2.5 reads as 1002, which is 16 minutes and 42 seconds after
    // midnight.
    EXPECT_EQ(clock.Now(*engine), 1002);  // two and a half seconds of frames
    EXPECT_EQ(WallClock::FormatCompact(clock.Local(clock.Now(*engine))), "19700101-001642");
}

TEST_F(WallClockTest, AHostsClockAndTimeZoneReplaceTheFixedOne) {
    auto engine = Make(0);
    WallClock& clock = WallClock::Of(*engine);
    // This source returns the same instant at each call, so the frames stepped below must not move
    // it. The second function gives the zone's offset in seconds: three hours turn 12:00 into
    // 15:00.
    clock.SetSource([] { return std::int64_t{WallClock::kFixedStart}; }, [](std::int64_t) { return 3 * 3600; });
    engine->Step(PlatformTest::kFrame * 120);
    EXPECT_EQ(clock.Now(*engine), WallClock::kFixedStart);
    EXPECT_EQ(WallClock::FormatMinutes(clock.Local(clock.Now(*engine))), "2026-01-01 15:00");
}

}  // namespace

// The calendar clock: the date and time a person reads beside a record (when an answer was given, the
// name of a saved picture). Everything that moves keeps to the frame time; this is for timestamps only,
// and no component reads the system's clock itself. A backend with a real clock installs it; without
// one (headless, tests) the clock starts at a fixed moment and runs with the frame time, so that runs
// repeat exactly.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

class Engine;

struct CalendarTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class WallClock {
public:
    // Seconds since 1970-01-01 00:00 UTC.
    using Source = std::function<std::int64_t()>;
    // Seconds that local time is ahead of UTC at that moment.
    using LocalOffset = std::function<int(std::int64_t utc)>;

    // 2026-01-01 12:00:00 UTC: where a clock without a source starts.
    static constexpr std::int64_t kFixedStart = 1767268800;

    // The one clock of an engine.
    static WallClock& Of(Engine& engine);

    // A fixed start that runs on with the engine's frame time, in UTC (the default).
    void SetFixed(std::int64_t start);
    // The host's clock and time zone.
    void SetSource(Source now, LocalOffset offset);

    std::int64_t Now(const Engine& engine) const;
    // The local calendar time of a moment.
    CalendarTime Local(std::int64_t utc) const;

    // Proleptic Gregorian calendar, no leap seconds.
    static CalendarTime FromUnix(std::int64_t seconds);
    // "2026-01-01 12:00"
    static std::string FormatMinutes(const CalendarTime& t);
    // "20260101-120000"
    static std::string FormatCompact(const CalendarTime& t);

private:
    std::int64_t fixedStart_ = kFixedStart;
    Source source_;
    LocalOffset offset_;
};

}  // namespace Platform

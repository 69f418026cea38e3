// The calendar clock and its formatting.
#include "platform/WallClock.h"

#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "platform/Time.h"

namespace Platform {

// Supplies the time as Unix seconds and converts it to calendar fields and text. A source
// function, when set, decides Now; otherwise the clock runs from a fixed start on the engine's
// frame time. Local adds its offset to the seconds and then uses the same zone-free conversion.
WallClock& WallClock::Of(Engine& engine) { return engine.Lazy<WallClock>(); }

void WallClock::SetFixed(std::int64_t start) {
    fixedStart_ = start;
    // Now prefers a source over the fixed start, so it has to go; without an offset, Local equals
    // UTC.
    source_ = nullptr;
    offset_ = nullptr;
}

void WallClock::SetSource(Source now, LocalOffset offset) {
    source_ = std::move(now);
    offset_ = std::move(offset);
}

std::int64_t WallClock::Now(const Engine& engine) const {
    if (source_) return source_();
    // Frame times add up in floating point: a whole second may come out a hair short of itself.
    return fixedStart_ + static_cast<std::int64_t>(std::floor(engine.time().time + 1e-4));
}

CalendarTime WallClock::Local(std::int64_t utc) const { return FromUnix(utc + (offset_ ? offset_(utc) : 0)); }

CalendarTime WallClock::FromUnix(std::int64_t seconds) {
    // Days to civil date, after Howard Hinnant's algorithm.
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates towards zero, so -1 gives day 0 and rest -1; this turns it into day -1 at
    // 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Counts from 1 March of year 0, which puts the leap day at the end of a year.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0. For second 0, dayOfYear is 306 and mp is 10, giving day 1,
    // month 1 and, with the January correction, 1970.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    CalendarTime t;
    t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::string WallClock::FormatMinutes(const CalendarTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

std::string WallClock::FormatCompact(const CalendarTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

}  // namespace Platform

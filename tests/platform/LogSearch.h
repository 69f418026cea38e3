// The tests' one search of an engine's captured log: the lines that hold a piece of text, of any level
// or of one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/Log.h"

namespace TestLog {

inline std::size_t Count(const Platform::Log& log, Platform::LogLevel level, std::string_view part) {
    const auto& lines = log.lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const Platform::LogLine& line) {
        return line.level == level && line.text.find(part) != std::string_view::npos;
    }));
}

inline std::size_t Count(const Platform::Log& log, std::string_view part) {
    return Count(log, Platform::LogLevel::Info, part) + Count(log, Platform::LogLevel::Error, part);
}

inline bool Has(const Platform::Log& log, Platform::LogLevel level, std::string_view part) {
    return Count(log, level, part) > 0;
}

inline bool Has(const Platform::Log& log, std::string_view part) { return Count(log, part) > 0; }

}  // namespace TestLog

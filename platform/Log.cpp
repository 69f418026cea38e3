// The log and its capture.
#include "platform/Log.h"

#include "platform/Engine.h"

namespace Platform {

// Hands a line to the listeners in the order they were added, and only then moves its text into
// the capture, which the queries below search.
void Log::Write(LogLevel level, std::string text) {
    for (const auto& l : listeners_) l(level, text);
    if (capture_) lines_.push_back({level, std::move(text)});
}

// Matches a whole captured line, not a part of one.
bool Log::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text == text) return true;
    return false;
}

std::size_t Log::CountErrors() const {
    std::size_t n = 0;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

void LogInfo(std::string text) { Engine::Get().log().Info(std::move(text)); }
void LogError(std::string text) { Engine::Get().log().Error(std::move(text)); }

}  // namespace Platform

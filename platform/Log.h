// Information and error lines. Listeners see every line as it is written; tests read the capture.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }
    void Write(LogLevel level, std::string text);

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    const std::vector<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    std::size_t CountErrors() const;
    void ClearCapture() { lines_.clear(); }
    // The capture is kept for tests; long scripted runs switch it off to stay flat in memory.
    void SetCapture(bool capture) { capture_ = capture; }

private:
    std::vector<LogLine> lines_;
    std::vector<Listener> listeners_;
    bool capture_ = true;
};

// Shortcuts through the installed engine.
void LogInfo(std::string text);
void LogError(std::string text);

}  // namespace Platform

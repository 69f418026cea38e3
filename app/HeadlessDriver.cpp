// Runs a script against the scene headless, frame by frame, printing log lines and events in order.
#include "app/HeadlessDriver.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>

#include "app/DriverReports.h"
#include "app/DriverScript.h"
#include "app/SceneBuilder.h"
#include "app/ScriptPlayer.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/backends/shared/BackendShared.h"

namespace Lumora::App {

int RunDriver(const DriverOptions& options, std::istream& scriptIn, std::ostream& out, std::ostream& log) {
    const ParsedScript script = ParseScript(scriptIn);
    if (script.error) {
        log << "error: " << *script.error << '\n';
        return 2;
    }
    auto engine = Platform::Headless::CreateEngine(options.engine);
    engine->log().SetCapture(options.keepLogCapture);
    // What the engine said while it started (a damaged store found and salvaged) comes first.
    for (const auto& line : engine->log().lines())
        log << (line.level == Platform::LogLevel::Error ? "error: " : "info: ") << line.text << '\n';
    // Another window plays on this store: a script must not play beside it (its line is above).
    if (engine->store().problem() == Platform::StoreProblem::InUse) return 1;
    engine->log().AddListener([&out, &log](Platform::LogLevel level, const std::string& text) {
        // Flushed first, so that a terminal showing both streams shows them in order.
        if (&log != &out) out.flush();
        log << (level == Platform::LogLevel::Error ? "error: " : "info: ") << text << '\n';
    });
    engine->events().AddListener([&out](const std::string& kind, const std::string& detail) {
        out << "event " << kind;
        if (!detail.empty()) out << ' ' << detail;
        out << '\n';
    });
    engine->device().reducedMotion = options.reducedMotion;
    SceneHandles handles = BuildScene(*engine, options.engine.dataFolder);
    PrintMenuEvents(handles, out);
    ScriptPlayer player(script.commands, handles, out);
    Platform::Headless::Run(*engine, [&player](Platform::Engine& running) -> std::optional<float> {
        if (!player.BeforeFrame(running)) return std::nullopt;
        return player.frameTime();
    });
    const bool saved = Platform::SaveBeforeExit(*engine);
    engine.reset();
    out.flush();
    int status = player.ReportResult(log);
    if (!saved) status = std::max(status, 1);
    log.flush();
    return status;
}

}  // namespace Lumora::App

// Runs a script against the scene headless, frame by frame, printing log lines and events in order.
#include "app/HeadlessDriver.h"

#include <istream>
#include <ostream>

#include "app/DriverReports.h"
#include "app/DriverScript.h"
#include "app/SceneBuilder.h"
#include "app/ScriptPlayer.h"
#include "platform/Engine.h"

namespace Lumora::App {

int RunDriver(const DriverOptions& options, std::istream& scriptIn, std::ostream& out) {
    const ParsedScript script = ParseScript(scriptIn);
    if (script.error) {
        out << "error: " << *script.error << '\n';
        return 2;
    }
    std::string error;
    auto engine = Platform::Headless::CreateEngine(options.engine, &error);
    if (!engine) {
        out << "error: cannot open the store " << options.engine.storePath << ": " << error << '\n';
        return 1;
    }
    engine->log().SetCapture(options.keepLogCapture);
    // What the engine said while it started (a damaged store found and salvaged) comes first.
    for (const auto& line : engine->log().lines())
        out << (line.level == Platform::LogLevel::Error ? "error: " : "info: ") << line.text << '\n';
    engine->log().AddListener([&out](Platform::LogLevel level, const std::string& text) {
        out << (level == Platform::LogLevel::Error ? "error: " : "info: ") << text << '\n';
    });
    engine->events().AddListener([&out](const std::string& kind, const std::string& detail) {
        out << "event " << kind;
        if (!detail.empty()) out << ' ' << detail;
        out << '\n';
    });
    SceneHandles handles = BuildScene(*engine, options.engine.dataFolder);
    PrintMenuEvents(handles, out);
    ScriptPlayer player(script.commands, handles, out);
    while (player.BeforeFrame(*engine)) engine->Step(player.frameTime());
    engine.reset();
    const int status = player.ReportResult(out);
    out.flush();
    return status;
}

}  // namespace Lumora::App

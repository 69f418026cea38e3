// Any bytes as a driver script: parsed, and when it parses, played against the whole scene for at most
// a few frames. The scene is built once and reused, as a long scripted session would; a script that
// quits the app gets a fresh one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "app/DriverReports.h"
#include "app/DriverScript.h"
#include "app/SceneBuilder.h"
#include "app/ScriptPlayer.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

constexpr int kFrameCap = 30;

class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

struct World {
    NullBuffer buffer;
    std::ostream out{&buffer};
    std::unique_ptr<Platform::Engine> engine;
    Lumora::App::SceneHandles handles;
    void Build() {
        engine.reset();
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_DEFAULT_DATA;
        engine = Platform::Headless::CreateEngine(options);
        engine->log().SetCapture(false);
        handles = Lumora::App::BuildScene(*engine, options.dataFolder);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const Lumora::App::ParsedScript script = Lumora::App::ParseScript(in);
    if (script.error) return 0;
    if (!world.engine || world.engine->device().quitRequested()) world.Build();
    Lumora::App::ScriptPlayer player(script.commands, world.handles, world.out);
    for (int frame = 0; frame < kFrameCap && player.BeforeFrame(*world.engine); ++frame)
        world.engine->Step(player.frameTime());
    player.ReportResult(world.out);
    return 0;
}

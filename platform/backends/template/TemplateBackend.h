// The starting point of a new backend: a complete, working backend with no host behind it (no window,
// no sound, no input), built and tested with the others so that it stays true. Copy this folder to
// platform/backends/<name>/, rename the namespace, and fill in each step that platform/Backend.h lists
// where the source says "the host". See CONVENTIONS.md, "Adding a backend".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/Device.h"

namespace Platform::Template {

struct Options {
    std::string dataFolder = "data";
    std::string version = "1.0.0";
    std::uint32_t seed = 1;
    int width = 720;
    int height = 1280;
    // The host decides when to stop (its window closes); this one stops after so many frames.
    int maxFrames = 60;
};

std::unique_ptr<Engine> CreateEngine(const Options& options, std::string* error = nullptr);
static_assert(EngineFactory<Options>);

// The frame loop, in the contract's order, until the game quits or the host stops. 0 on success.
int Run(Engine& engine, const Options& options);

}  // namespace Platform::Template

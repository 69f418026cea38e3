// Frame time, sampled once per frame by the engine and read by everyone else.
#pragma once

#include <cstdint>

namespace Platform {

struct Time {
    float deltaTime = 0.0f;  // duration of the last frame, seconds
    double time = 0.0;       // seconds since the app started, at the start of this frame
    double timeSinceLevelLoad = 0.0;
    std::uint64_t frameCount = 0;
};

}  // namespace Platform

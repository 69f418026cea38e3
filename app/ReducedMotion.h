// The scene's values under reduced motion: the same states and events, with fades in place of the
// reveal's dive and letter sweep, and no idle movement. Applied over the usual values when the
// player asks for less motion, so that either set can be tuned alone.
#pragma once

namespace Platform {
class Engine;
}

namespace Lumora::App {

// The reveal's lengths under reduced motion, in seconds: the old answer fades out, the new one fades
// in, readable within half a second of the ask.
struct ReducedMotionTimes {
    float hideTriangle = 0.15f;
    float hideText = 0.1f;  // a letter fade lasts half as long again: 0.15 s in all
    float appearTriangle = 0.3f;
    float appearText = 0.2f;  // 0.3 s in all
};

void ApplyReducedMotion(Platform::Engine& engine, const ReducedMotionTimes& times = {});

}  // namespace Lumora::App

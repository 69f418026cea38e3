// The scripted headless driver: plays the app's scene from a script and prints what happens.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/backends/headless/HeadlessBackend.h"

namespace Lumora::App {

struct DriverOptions {
    Platform::Headless::Options engine;
    // Keep the log capture off for long runs: lines are printed, not kept.
    bool keepLogCapture = false;
    // Fades in place of the scene's movements (--reduced-motion).
    bool reducedMotion = false;
};

// 0 when the script ran, 2 when a line could not be understood (nothing ran then), 1 when the
// engine could not start (for example an unusable store file).
int RunDriver(const DriverOptions& options, std::istream& script, std::ostream& out);

}  // namespace Lumora::App

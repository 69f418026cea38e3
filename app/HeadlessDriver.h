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
// engine could not start (for example an unusable store file). Reports and events go to out, log
// lines and errors to log; the one-stream form interleaves both in the order they happen.
int RunDriver(const DriverOptions& options, std::istream& script, std::ostream& out, std::ostream& log);
inline int RunDriver(const DriverOptions& options, std::istream& script, std::ostream& out) {
    return RunDriver(options, script, out, out);
}

}  // namespace Lumora::App

// Window shake detection from successive window positions.
#include "platform/backends/glfw/WindowShake.h"

#include <cmath>

namespace Platform::Desktop {

// Turns each horizontal move between two calls into a speed and counts a swing when a fast one
// runs against the last swing counted; two swings within kWindow, at least kCooldown after the
// previous shake, return true.
bool WindowShake::AddPosition(int x, int /*y*/, double seconds) {
    if (!hasLast_) {
        hasLast_ = true;
        lastX_ = x;
        lastTime_ = seconds;
        return false;
    }
    const double dt = seconds - lastTime_;
    const int dx = x - lastX_;
    lastX_ = x;
    lastTime_ = seconds;
    // A repeated timestamp would divide by zero, and a purely vertical move has no direction to
    // compare.
    if (dt <= 0.0 || dx == 0) return false;
    const double speed = std::fabs(static_cast<double>(dx) / dt);
    if (speed < kSwingSpeed) return false;
    const int direction = dx > 0 ? 1 : -1;
    if (direction == lastDirection_) return false;  // still the same swing
    if (swings_ == 0 || seconds - firstSwingTime_ > kWindow) {
        swings_ = 1;
        firstSwingTime_ = seconds;
    } else {
        ++swings_;
    }
    lastDirection_ = direction;
    // There and back again.
    if (swings_ >= 2 && seconds - lastShake_ >= kCooldown) {
        swings_ = 0;
        lastDirection_ = 0;
        lastShake_ = seconds;
        return true;
    }
    return false;
}

}  // namespace Platform::Desktop

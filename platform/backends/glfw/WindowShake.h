// Tells a quick back-and-forth of the window from ordinary moving: a desktop has no accelerometer, so
// shaking the window is how it asks for an answer (besides the S key).
#pragma once

namespace Platform::Desktop {

class WindowShake {
public:
    // Horizontal speed (screen pixels per second) that counts as a swing.
    static constexpr float kSwingSpeed = 900.0f;
    // Swings in alternating directions within this time make a shake.
    static constexpr double kWindow = 0.6;
    static constexpr double kCooldown = 0.8;

    // A new window position at `seconds`; true when it completes a shake.
    bool AddPosition(int x, int y, double seconds);

private:
    bool hasLast_ = false;
    int lastX_ = 0;
    double lastTime_ = 0.0;
    int lastDirection_ = 0;
    double firstSwingTime_ = 0.0;
    int swings_ = 0;
    double lastShake_ = -1e9;
};

}  // namespace Platform::Desktop

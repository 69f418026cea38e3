// A multisampled colour and depth target that is drawn into and then resolved into another
// framebuffer. The offscreen context draws through one because it has no surface; the window draws
// through one because asking the window system for a multisampled surface cost a long moment at
// start-up (about a tenth of a second under Xvfb).
#pragma once

#include <string>

namespace Platform::Desktop {

class MultisampleTarget {
public:
    MultisampleTarget() = default;
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;
    // The context it was made in must be current.
    ~MultisampleTarget();

    // Allocates for `width` x `height` when the size changed (4 samples where the driver has them) and
    // binds it for drawing. False, with `error`, when the driver refuses the framebuffer.
    bool Bind(int width, int height, std::string* error = nullptr);
    // Resolves the samples into `framebuffer` (0: the window's own) and leaves that bound.
    void ResolveInto(unsigned framebuffer);

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    int width_ = 0, height_ = 0;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace Platform::Desktop

// An OpenGL ES 3 context with no window and no X server (EGL, Mesa's surfaceless platform), drawing
// into a multisampled framebuffer object. Screenshots and the pixel tests use it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/glfw/MultisampleTarget.h"

namespace Platform::Desktop {

class OffscreenContext {
public:
    // Null, with `error`, when EGL or the GL context cannot be had.
    static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string* error);
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    ~OffscreenContext();

    // Makes the context current and binds its framebuffer for drawing.
    void Bind();
    // Leaves this thread without the context, so that another thread can Bind it.
    void Unbind();
    // Resolves the samples, as a window does before it shows a frame, and binds the samples again.
    void Resolve();
    // Resolves the samples and reads the picture: RGBA, top row first.
    std::vector<std::uint8_t> Read();

    int width() const { return width_; }
    int height() const { return height_; }

private:
    OffscreenContext() = default;
    int width_ = 0, height_ = 0;
    void* display_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<MultisampleTarget> samples_;
    unsigned resolveFramebuffer_ = 0, resolveColour_ = 0;
};

}  // namespace Platform::Desktop

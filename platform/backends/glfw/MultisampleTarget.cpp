// Multisampled framebuffer object and its resolve.
#include "platform/backends/glfw/MultisampleTarget.h"

#include <GLES3/gl3.h>

namespace Platform::Desktop {

// Keeps one framebuffer with a colour and a depth renderbuffer, and allocates again only when Bind
// is asked for another size. A frame calls Bind, draws, then calls ResolveInto, which copies the
// samples to a plain framebuffer. Release brings back the empty state, with names and size zero,
// for the destructor as well as for a resize.
MultisampleTarget::~MultisampleTarget() { Release(); }

void MultisampleTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    const GLuint renderbuffers[] = {colour_, depth_};
    // GL ignores a zero name in the list, so the pair can be deleted together even if one was
    // never made.
    if (colour_ || depth_) glDeleteRenderbuffers(2, renderbuffers);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

bool MultisampleTarget::Bind(int width, int height, std::string* error) {
    if (framebuffer_ && width == width_ && height == height_) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return true;
    }
    Release();
    if (width <= 0 || height <= 0) {
        if (error) *error = "a framebuffer needs a positive size";
        return false;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Zero samples means ordinary single-sampled storage, so a maximum below 4 switches
    // multisampling off.
    const GLsizei samples = maxSamples >= 4 ? 4 : 0;
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        Release();
        if (error) *error = "incomplete multisampled framebuffer";
        return false;
    }
    // Recorded only after success: a failed attempt leaves framebuffer_ at 0, so the next Bind
    // tries again.
    width_ = width;
    height_ = height;
    return true;
}

void MultisampleTarget::ResolveInto(unsigned framebuffer) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // OpenGL ES 3 resolves a multisampled source only between identical rectangles, so nothing can
    // be scaled here. Depth stays behind.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace Platform::Desktop

// EGL surfaceless context and its framebuffer objects.
#include "platform/backends/glfw/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include "platform/backends/render/Renderer.h"

namespace Platform::Desktop {

namespace {

// Builds an OpenGL ES 3 context without a surface and two framebuffers for it: a multisampled one
// to draw into and a plain one that receives the resolved picture. Create opens the display, makes
// the context current and only then allocates GL objects. Resolve and Read copy the samples across
// and bind the multisampled target again, so drawing can go on. To move to another thread, Unbind
// here must come before Bind there.
EGLDisplay OpenDisplay() {
    // Mesa's surfaceless platform needs no X server and no GPU device.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    if (getPlatformDisplay) display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    return display;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height, std::string* error) {
    // Returns a nullptr_t, which converts to the empty unique_ptr that Create hands back.
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("offscreen size must be positive");
    EGLDisplay display = OpenDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return fail("no EGL display");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail("EGL has no OpenGL ES");
    // The surface type is named because EGL otherwise looks for window-capable configurations,
    // which a display without windows need not offer.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
        return fail("no EGL configuration for OpenGL ES 3");
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail("cannot create an OpenGL ES 3 context");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        return fail("the EGL context cannot be made current without a surface");
    }

    // From here the object owns the context, so a later failure cleans up through the destructor.
    // That is why display_ and context_ are set before the first step that can fail; the failure
    // above still had to destroy the context by hand.
    auto result = std::unique_ptr<OffscreenContext>(new OffscreenContext());
    result->width_ = width;
    result->height_ = height;
    result->display_ = display;
    result->context_ = context;
    result->samples_ = std::make_unique<MultisampleTarget>();
    std::string why;
    if (!result->samples_->Bind(width, height, &why)) return fail(why);
    glGenRenderbuffers(1, &result->resolveColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, result->resolveColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &result->resolveFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, result->resolveFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, result->resolveColour_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return fail("incomplete framebuffer");
    // The completeness check left the plain framebuffer bound; a new context is handed over ready
    // to draw into the samples.
    result->Bind();
    return result;
}

OffscreenContext::~OffscreenContext() {
    auto display = static_cast<EGLDisplay>(display_);
    // GL objects can only be deleted in their own context, and the caller may have another one
    // current, or none.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
    // Reset by hand because members are destroyed after this body, when the context would already
    // be gone.
    samples_.reset();
    // Both names are still zero when Create failed at the multisampled target; GL ignores them
    // then.
    glDeleteFramebuffers(1, &resolveFramebuffer_);
    glDeleteRenderbuffers(1, &resolveColour_);
    // EGL puts off destroying a context that is still current, so it is let go first.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, static_cast<EGLContext>(context_));
}

void OffscreenContext::Bind() {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   static_cast<EGLContext>(context_));
    // The size never changes after Create, so this only binds and allocates nothing.
    samples_->Bind(width_, height_);
}

void OffscreenContext::Resolve() {
    samples_->ResolveInto(resolveFramebuffer_);
    samples_->Bind(width_, height_);
}

void OffscreenContext::Unbind() {
    eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::uint8_t> OffscreenContext::Read() {
    samples_->ResolveInto(resolveFramebuffer_);
    // ReadPixels is given only a size: it relies on ResolveInto having left the plain framebuffer
    // bound, since GL cannot read pixels straight from a multisampled one.
    std::vector<std::uint8_t> pixels = Render::Renderer::ReadPixels(width_, height_);
    samples_->Bind(width_, height_);
    return pixels;
}

}  // namespace Platform::Desktop

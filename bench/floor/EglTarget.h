// The least a program needs to draw offscreen as the app does: a surfaceless EGL display, an OpenGL ES 3
// context, and a 720x1280 framebuffer with 4 samples (colour and depth) resolved into a plain one.
// Shared by the floor programs, which use nothing of the engine so that they measure the driver alone.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace Floor {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Owns the EGL context and the framebuffers made in it. Open comes first and leaves the context
// current with the multisampled framebuffer bound; drawing then lands there, and Resolve copies
// the result to where it can be read.
struct EglTarget {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint samples = 0, colour = 0, depth = 0;
    // The single-sampled copy. It is needed because glReadPixels cannot read from a multisampled
    // framebuffer, and it has no depth because only colour is resolved.
    GLuint resolved = 0, resolvedColour = 0;

    // Returns false at the first step that fails, after printing the reason. Whatever was made up
    // to then stays in the members for the destructor to release.
    bool Open() {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay)
            display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        // Falls back to the default display both when the extension function was not found and
        // when it gave no display.
        if (display == EGL_NO_DISPLAY) display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor) || !eglBindAPI(EGL_OPENGL_ES_API))
            return Fail("no EGL display with OpenGL ES");
        const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                           EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // eglChooseConfig can succeed and still match nothing, so count is checked as well.
        if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0)
            return Fail("no EGL configuration for OpenGL ES 3");
        const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        // The context is made current without any surface, so there is no default framebuffer to
        // draw to and the ones built below take its place.
        if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
            return Fail("no current OpenGL ES 3 context");
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        // Colour and depth must have the same sample count, 4 here, or the framebuffer is
        // incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, kWidth, kHeight);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glGenFramebuffers(1, &samples);
        glBindFramebuffer(GL_FRAMEBUFFER, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("incomplete framebuffer");
        glGenRenderbuffers(1, &resolvedColour);
        glBindRenderbuffer(GL_RENDERBUFFER, resolvedColour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glGenFramebuffers(1, &resolved);
        glBindFramebuffer(GL_FRAMEBUFFER, resolved);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolvedColour);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("incomplete framebuffer");
        // Building the resolve target left it bound; switching back lets the caller draw into the
        // samples straight away.
        glBindFramebuffer(GL_FRAMEBUFFER, samples);
        return true;
    }

    // Averages the samples of each pixel into the plain framebuffer. The two rectangles are
    // identical because OpenGL ES 3 does not allow a multisampled blit to scale or move the
    // picture. The multisampled framebuffer is bound again at the end, so the next frame can be
    // drawn without further set-up.
    void Resolve() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, samples);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved);
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, samples);
    }

    // Does nothing if Open never got a context. After a partial Open some names are still 0, which
    // the glDelete calls ignore. The GL objects are deleted first, while their context is still
    // current.
    ~EglTarget() {
        if (context == EGL_NO_CONTEXT) return;
        glDeleteFramebuffers(1, &samples);
        glDeleteFramebuffers(1, &resolved);
        const GLuint buffers[] = {colour, depth, resolvedColour};
        glDeleteRenderbuffers(3, buffers);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }

private:
    // Always returns false, so that Open can report and leave in one statement.
    static bool Fail(const char* why) {
        std::fprintf(stderr, "error: %s\n", why);
        return false;
    }
};

// One textured quad over the whole target: the least a frame of the app can draw.
struct TexturedQuad {
    // These names belong to the context that was current in Build. There is no destructor: the
    // objects go when that context is destroyed, so the quad must not be drawn after its target is
    // gone.
    GLuint program = 0, texture = 0, vao = 0, vbo = 0;

    // Needs a current context, so it is called after EglTarget::Open has succeeded.
    bool Build() {
        const char* vertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vUv;
void main() {
    vUv = aPosition * 0.5 + 0.5;
    gl_Position = vec4(aPosition, 0.0, 1.0);
}
)";
        const char* fragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = texture(uPicture, vUv); }
)";
        program = glCreateProgram();
        for (const auto& [type, source] :
             {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
            const GLuint shader = glCreateShader(type);
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            // Deleting an attached shader only marks it; it lives on until the program lets go of
            // it. A shader that did not compile shows up below as a failed link.
            glDeleteShader(shader);
        }
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            std::fprintf(stderr, "error: the quad's program does not link\n");
            return false;
        }
        // A small picture with a smaller level, sampled as the app samples its atlases.
        unsigned char pixels[64 * 64 * 4];
        for (int i = 0; i < 64 * 64; ++i) {
            // Red wraps round at 256: texel 37 gives 259, stored as 3. Green rises by 4 with each
            // row of 64 texels, reaching 252 in row 63.
            pixels[i * 4 + 0] = static_cast<unsigned char>(i * 7);
            pixels[i * 4 + 1] = static_cast<unsigned char>(i / 64 * 4);
            // Blue is the same in every texel, so filtering cannot change it. MinimalFirstFrame
            // relies on the value 180 to tell that the quad was drawn.
            pixels[i * 4 + 2] = 180;
            pixels[i * 4 + 3] = 255;
        }
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // Level 1 reuses the start of the same array: 32 x 32 x 4 = 4096 bytes, the first 16 rows
        // of the large picture. It is not a scaled-down copy, but its blue is 180 too.
        glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Only levels 0 and 1 exist. Without this limit the mipmap filter would expect levels down
        // to 1x1, and the texture would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
        // Bottom left, bottom right, top left, top right: the order in which a triangle strip
        // covers the target with two triangles. The vertex shader turns -1..1 into texture
        // coordinates 0..1.
        const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        // The vertex array records this layout together with the buffer bound now, so Draw only
        // has to bind vao.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        return true;
    }

    // Clears the bound target as a frame does and draws the quad over it.
    void Draw() const {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.05f, 0.04f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glBindVertexArray(vao);
        // uPicture is never set and keeps its initial value 0, which matches texture unit 0, the
        // one active by default.
        glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

}  // namespace Floor

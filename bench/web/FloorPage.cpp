// The floor of the browser's start-up benchmark: the least an emscripten WebGL 2 program does before
// its first frame (load, compile, make a context, clear, present). The game's time to its first frame
// is measured against this page in the same run.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

EM_JS(void, floor_mark_first_frame, (), { Module.lumoraFirstFrameTime = performance.now(); });

bool drawn = false;

EM_BOOL Frame(double, void*) {
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!drawn) {
        drawn = true;
        floor_mark_first_frame();
    }
    return EM_FALSE;  // one frame is all it needs
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    emscripten_request_animation_frame(Frame, nullptr);
    return 0;
}

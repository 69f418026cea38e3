// The floor of the browser's benchmarks: the least an emscripten WebGL 2 program does before its first
// frame (load, compile, make a context, clear, present), against which the game's time to its first
// frame is measured in the same run; with "?loop" in its address, a page that clears every frame,
// against which the idle game's cost is measured.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// clang-format off
EM_JS(void, floor_mark_first_frame, (), {
    Module.lumoraFirstFrameTime = performance.now();
    window.dispatchEvent(new Event("lumora-ready"));
});
// clang-format on
EM_JS(int, floor_loops, (), { return location.search.indexOf("loop") >= 0 ? 1 : 0; });

bool drawn = false;

EM_BOOL Frame(double, void*) {
    glClearColor(0.1f, 0.1f, 0.2f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!drawn) {
        drawn = true;
        floor_mark_first_frame();
    }
    return floor_loops() ? EM_TRUE : EM_FALSE;  // one frame is all the start-up needs
}

}  // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) return 1;
    emscripten_webgl_make_context_current(context);
    emscripten_request_animation_frame_loop(Frame, nullptr);
    return 0;
}

// The floor of the idle window's CPU figure: a 720x1280 GLFW window with 4 samples that clears and
// swaps at 60 frames a second and does nothing else. Where the swap does not wait for the display (a
// virtual X server), a sleep until the next 1/60 s keeps it at that rate, as the app paces itself.
// Usage: lumora_window_floor [seconds]   (runs until closed without one)
#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (!glfwInit()) {
        std::fprintf(stderr, "error: no window system\n");
        return 1;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWwindow* window = glfwCreateWindow(720, 1280, "floor", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "error: cannot open an OpenGL ES 3 window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(16667);
    const auto start = Clock::now();
    auto next = start + period;
    long frames = 0;
    while (!glfwWindowShouldClose(window)) {
        glfwPollEvents();
        glClearColor(0.05f, 0.04f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        ++frames;
        const auto now = Clock::now();
        if (now < next) std::this_thread::sleep_until(next);
        // A frame that ran late starts the count again rather than hurrying to catch up.
        next = (now > next ? now : next) + period;
        if (seconds > 0.0 && std::chrono::duration<double>(Clock::now() - start).count() >= seconds) break;
    }
    std::printf("info: %ld frames in %.1f s\n", frames, std::chrono::duration<double>(Clock::now() - start).count());
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}

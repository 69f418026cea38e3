// Decodes the icon files and hands them to GLFW.
#include "platform/backends/glfw/WindowIcon.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace Platform::Desktop {

// Loads the icon in five sizes, decodes each to RGBA and passes those that worked to GLFW in a
// single call. Two lists grow together: `decoded` owns the pixels, while `images` only points at
// them.
void SetWindowIcon(GLFWwindow* window, Resources& resources, Log& log) {
    using Pixels = std::unique_ptr<stbi_uc, void (*)(void*)>;
    std::vector<Pixels> decoded;
    std::vector<GLFWimage> images;
    for (const int size : {16, 32, 48, 64, 128}) {
        const auto asset =
            std::dynamic_pointer_cast<const BinaryAsset>(resources.Load("Icons/lumora-" + std::to_string(size)));
        if (!asset || asset->bytes.empty()) continue;
        int width = 0, height = 0, channels = 0;
        // The 4 makes stb deliver RGBA, the layout GLFW expects, whatever `channels` reports for
        // the file.
        Pixels pixels(stbi_load_from_memory(asset->bytes.data(), static_cast<int>(asset->bytes.size()), &width, &height,
                                            &channels, 4),
                      stbi_image_free);
        if (!pixels) continue;
        // The raw pointer survives the move below, which passes on ownership but leaves the buffer
        // in place.
        images.push_back({width, height, pixels.get()});
        decoded.push_back(std::move(pixels));
    }
    if (images.empty()) {
        log.Info("Window: no icon files in Resources/Icons; the window manager shows its own");
        return;
    }
    // GLFW copies the pixels before it returns, so `decoded` may free them afterwards.
    glfwSetWindowIcon(window, static_cast<int>(images.size()), images.data());
}

}  // namespace Platform::Desktop

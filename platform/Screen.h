// The screen the scene is laid out for: its size in pixels and its density.
#pragma once

namespace Platform {

struct Screen {
    int width = 1080;
    int height = 1920;
    float dpi = 160.0f;
};

}  // namespace Platform

// Share pictures on the desktop: drawn by the window's renderer into a target of their own, or, where
// there is no window (headless runs), in an offscreen EGL context made for the picture; saved as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Sharing.h"

namespace Platform {
class Engine;
}

namespace Platform::Render {
class Renderer;
}

namespace Platform::Desktop {

// In the current context, with its renderer; RGBA, top row first. False, with `error`, when the driver
// refuses the target.
bool DrawSharePictureHere(Render::Renderer& renderer, Engine& engine, const ShareRequest& request,
                          std::vector<std::uint8_t>& rgba, std::string* error);

// Makes an offscreen context and a renderer, draws the picture and writes it to `pngPath`. False, with
// `error`, without EGL or a GL context, or when the file cannot be written.
bool WriteSharePictureOffscreen(Engine& engine, const ShareRequest& request, const std::string& pngPath,
                                std::string* error);

// The user's pictures folder: what `xdg-user-dir PICTURES` says (run as its own process, no shell),
// else ~/Pictures; created when missing.
std::string PicturesFolder();

}  // namespace Platform::Desktop

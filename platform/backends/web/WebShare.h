// Sharing in the browser: the picture is drawn by the page's renderer into a framebuffer of its own,
// made a PNG by the browser, and handed to the system's share sheet with the answer's words where
// navigator.canShare accepts files; otherwise it goes to the clipboard as an image, and failing that
// it is downloaded. The game is told which of them happened.
#pragma once

namespace Platform {
class Engine;
}

namespace Platform::Render {
class Renderer;
}

namespace Platform::Web {

// The renderer must outlive the engine's sharing (the host owns both).
void InstallWebSharing(Engine& engine, Render::Renderer& renderer);

}  // namespace Platform::Web

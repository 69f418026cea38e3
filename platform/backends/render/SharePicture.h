// The share picture: a square of the world framed on the subject (the ball with its answer), without
// the interface, and a caption under it. Drawn by the same renderer as the frames, into whatever
// framebuffer is bound.
#pragma once

#include "platform/Sharing.h"

namespace Platform {
class Scene;
}

namespace Platform::Render {

class Renderer;

// Where the subject sits in the square: its centre this far up from the bottom, its radius this much
// of the side, leaving the band below for the caption.
inline constexpr float kShareSubjectCentre = 0.56f;
inline constexpr float kShareSubjectRadius = 0.34f;
inline constexpr float kShareCaptionCentre = 0.1f;

// Draws it into the bound request.size x request.size framebuffer; the caller reads it back.
void DrawSharePicture(Renderer& renderer, const Scene& scene, float time, const ShareRequest& request);

}  // namespace Platform::Render

// How many of a texture's texels one framebuffer pixel of a picture spans at most, the scale by which
// GL chooses between its magnifying and its minifying filter: below 1 everywhere, a picture is only
// ever magnified, and a sampler without mipmaps draws it exactly as the mipmapped one does.
#pragma once

#include "platform/backends/render/RenderMath.h"

namespace Platform::Render {

// `local` is the picture's rectangle in the space `toClip` maps to clip space, `uv` its part of a
// `textureWidth` x `textureHeight` texture, drawn into a `width` x `height` framebuffer. Infinite for
// a picture seen edge on or through a perspective, whose scale varies across it.
float TexelsPerPixel(const Rect& local, const Rect& uv, const Matrix4& toClip, int width, int height, int textureWidth,
                     int textureHeight);

}  // namespace Platform::Render

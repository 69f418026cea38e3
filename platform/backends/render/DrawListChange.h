// Whether a frame's draw list would show anything the last drawn picture does not: a frame that would
// look the same is neither drawn nor shown. Slow motion (the backdrop's wobble) counts once it has
// moved something by a pixel since the picture on screen, so that it is drawn at the rate it shows.
#pragma once

#include "platform/backends/render/DrawList.h"

namespace Platform::Render {

// Below this many framebuffer pixels of movement, or half a step of 8-bit colour, nothing shows.
constexpr float kStillPixels = 1.0f;
constexpr float kStillColor = 0.5f / 255.0f;

// `shown` was drawn into a `shownWidth` x `shownHeight` framebuffer, `next` is for `width` x `height`.
bool VisiblyDiffers(const DrawList& shown, int shownWidth, int shownHeight, const DrawList& next, int width,
                    int height);

// The skins whose pictures follow DrawList::time.
bool MovesWithTime(Skin skin);

}  // namespace Platform::Render

// A frame that stands in for a screen's first before the atlases exist: one item of each kind a screen
// opens with, each in the pass it is drawn in there, all within a single pixel.
#pragma once

#include "platform/backends/render/DrawList.h"

namespace Platform::Render {

// The ball with its window (opaque, drawn without culling), the glass over it, a world picture magnified
// and one minified (the two samplers), and the interface's picture, shape and text. None covers the
// others, and none is a final wash.
DrawList StandInFrame();

}  // namespace Platform::Render

// The fur's shells on one sphere whose triangles are ordered so that each shell draws only the part
// where some strand reaches it: the long strands are few, so the outer shells are small.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Math.h"
#include "platform/backends/render/SphereMesh.h"

namespace Platform::Render {

struct FurShellMesh {
    MeshData mesh;
    // Per shell k = 1 .. shells - 1 (the tips' shell keeps no strand): how many of the first indices
    // it draws.
    std::vector<std::size_t> indexCounts;
};

// The most a strand at direction `d` (object frame, from the centre) can reach, as a part of the fur's
// length: the fur shader's clump and, on a ball with a window, its thinning towards the window.
float FurReachBound(Vector3 d, bool window);

// The shells' sphere, coarse: `window` leaves out the window's cap (where the shader draws nothing, on
// the surface either) and thins the coat round it as the shader does; its rings are its own, and
// `latitudeSegments` is for the sphere without a window.
FurShellMesh MakeFurShellMesh(int longitudeSegments, int latitudeSegments, int shells, bool window);

}  // namespace Platform::Render

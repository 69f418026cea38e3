// The "sphere" mesh: a latitude-longitude sphere of radius 0.5 with normals and texture coordinates.
#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Render {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles; the shaders tell near from far by the normal, not the winding
};

MeshData MakeSphere(int longitudeSegments, int latitudeSegments);
// A sphere with its poles on the z axis and its rings of vertices at these angles (radians, rising)
// from -z: a first angle above 0 leaves out the cap within it. Its faces turn the way MakeSphere's do.
MeshData MakeSphereOnRings(int longitudeSegments, const std::vector<float>& rings);

}  // namespace Platform::Render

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
// The same sphere turned so that its poles lie on the z axis, without the triangles that lie wholly
// within the cap round -z where the direction from the centre d has -d.z > `capCosine`.
MeshData MakeSphereWithoutCap(int longitudeSegments, int latitudeSegments, float capCosine);

}  // namespace Platform::Render

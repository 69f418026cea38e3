// Sphere generation.
#include "platform/backends/render/SphereMesh.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Platform::Render {

MeshData MakeSphere(int longitudeSegments, int latitudeSegments) {
    assert(longitudeSegments >= 3 && latitudeSegments >= 2 && "a sphere needs at least a few segments");
    assert((longitudeSegments + 1) * (latitudeSegments + 1) <= 65535 && "16-bit indices");
    MeshData mesh;
    const float pi = 3.14159265358979f;
    for (int lat = 0; lat <= latitudeSegments; ++lat) {
        const float v = static_cast<float>(lat) / static_cast<float>(latitudeSegments);
        const float theta = v * pi;  // from the north pole down
        for (int lon = 0; lon <= longitudeSegments; ++lon) {
            const float u = static_cast<float>(lon) / static_cast<float>(longitudeSegments);
            const float phi = u * 2.0f * pi;
            const float nx = std::sin(theta) * std::sin(phi);
            const float ny = std::cos(theta);
            const float nz = -std::sin(theta) * std::cos(phi);  // u = 0 faces the camera (-z)
            mesh.vertices.push_back({{nx * 0.5f, ny * 0.5f, nz * 0.5f}, {nx, ny, nz}, {u, 1.0f - v}});
        }
    }
    const int row = longitudeSegments + 1;
    for (int lat = 0; lat < latitudeSegments; ++lat) {
        for (int lon = 0; lon < longitudeSegments; ++lon) {
            const auto a = static_cast<std::uint16_t>(lat * row + lon);
            const auto b = static_cast<std::uint16_t>(a + row);
            const auto c = static_cast<std::uint16_t>(b + 1);
            const auto d = static_cast<std::uint16_t>(a + 1);
            // Two triangles per quad; the caps need only one.
            if (lat != 0) mesh.indices.insert(mesh.indices.end(), {a, b, d});
            if (lat != latitudeSegments - 1) mesh.indices.insert(mesh.indices.end(), {d, b, c});
        }
    }
    return mesh;
}

MeshData MakeSphereWithoutCap(int longitudeSegments, int latitudeSegments, float capCosine) {
    MeshData sphere = MakeSphere(longitudeSegments, latitudeSegments);
    // A quarter turn about x takes the north pole (+y) to -z.
    for (MeshVertex& v : sphere.vertices)
        for (float* p : {v.position, v.normal}) {
            const float y = p[1], z = p[2];
            p[1] = z;
            p[2] = -y;
        }
    // A cap is convex on the sphere: a triangle with its three corners in it lies in it whole.
    std::vector<std::uint16_t> kept;
    for (std::size_t i = 0; i + 2 < sphere.indices.size(); i += 3) {
        bool inside = true;
        for (std::size_t k = i; k < i + 3; ++k)
            inside = inside && -sphere.vertices[sphere.indices[k]].normal[2] > capCosine;
        if (!inside)
            kept.insert(kept.end(), sphere.indices.begin() + static_cast<std::ptrdiff_t>(i),
                        sphere.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    sphere.indices = std::move(kept);
    return sphere;
}

}  // namespace Platform::Render

// Sphere generation.
#include "platform/backends/render/SphereMesh.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>

namespace Platform::Render {

// Builds sphere meshes as a grid of vertices, ring by ring, and then joins neighbouring rings with
// triangles. Both builders number a vertex as ring * (longitudeSegments + 1) + column, so the
// index loops rely on the exact order of the pushes before them. The limits on segments and on
// 16-bit indices are asserts alone, so a build with NDEBUG leaves them to the caller.
MeshData MakeSphere(int longitudeSegments, int latitudeSegments) {
    assert(longitudeSegments >= 3 && latitudeSegments >= 2 && "a sphere needs at least a few segments");
    assert((longitudeSegments + 1) * (latitudeSegments + 1) <= 65535 && "16-bit indices");
    MeshData mesh;
    const float pi = 3.14159265358979f;
    for (int lat = 0; lat <= latitudeSegments; ++lat) {
        const float v = static_cast<float>(lat) / static_cast<float>(latitudeSegments);
        const float theta = v * pi;  // from the north pole down
        // The last column repeats the first one's position with u = 1 instead of 0; sharing one
        // vertex would squeeze the whole texture backwards into the last quad.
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
            // With 4 segments a row is 5 vertices, so lat 1, lon 2 gives a = 7, b = 12, c = 13, d
            // = 8.
            const auto a = static_cast<std::uint16_t>(lat * row + lon);
            const auto b = static_cast<std::uint16_t>(a + row);
            const auto c = static_cast<std::uint16_t>(b + 1);
            const auto d = static_cast<std::uint16_t>(a + 1);
            // Two triangles per quad; the caps need only one.
            if (lat != 0) mesh.indices.insert(mesh.indices.end(), {a, b, d});
            // In the last band b and c both lie on the south pole, so this triangle would have no
            // area; in the first band the same holds for a and d.
            if (lat != latitudeSegments - 1) mesh.indices.insert(mesh.indices.end(), {d, b, c});
        }
    }
    return mesh;
}

MeshData MakeSphereOnRings(int longitudeSegments, const std::vector<float>& rings) {
    assert(longitudeSegments >= 3 && rings.size() >= 2 && "a sphere needs at least a few segments");
    assert(static_cast<std::size_t>(longitudeSegments + 1) * rings.size() <= 65535 && "16-bit indices");
    MeshData mesh;
    const float pi = 3.14159265358979f;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const float theta = rings[r];
        for (int lon = 0; lon <= longitudeSegments; ++lon) {
            const float u = static_cast<float>(lon) / static_cast<float>(longitudeSegments);
            const float phi = u * 2.0f * pi;
            // MakeSphere's point (x, y, z) becomes (x, z, -y), a rotation and not a mirror, so the
            // same index order keeps the winding.
            const float nx = std::sin(theta) * std::sin(phi), ny = -std::sin(theta) * std::cos(phi);
            const float nz = -std::cos(theta);
            // The texture follows the angle, not the ring's number, so uneven rings don't stretch
            // it: a ring at pi / 4 gets 0.25.
            mesh.vertices.push_back({{nx * 0.5f, ny * 0.5f, nz * 0.5f}, {nx, ny, nz}, {u, theta / pi}});
        }
    }
    const int row = longitudeSegments + 1;
    for (std::size_t r = 0; r + 1 < rings.size(); ++r)
        for (int lon = 0; lon < longitudeSegments; ++lon) {
            const auto a = static_cast<std::uint16_t>(static_cast<int>(r) * row + lon);
            const auto b = static_cast<std::uint16_t>(a + row);
            const auto c = static_cast<std::uint16_t>(b + 1);
            const auto d = static_cast<std::uint16_t>(a + 1);
            // A ring at a pole is one point: the quads beside it need only one triangle.
            if (std::sin(rings[r]) > 1e-6f) mesh.indices.insert(mesh.indices.end(), {a, b, d});
            // The sine of a float pi is not exactly 0, hence the tolerance.
            if (std::sin(rings[r + 1]) > 1e-6f) mesh.indices.insert(mesh.indices.end(), {d, b, c});
        }
    return mesh;
}

}  // namespace Platform::Render

// Where each fur shell can show a strand.
#include "platform/backends/render/FurShells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "platform/backends/render/Shaders.h"

namespace Platform::Render {

namespace {

// The clump is sampled at points this many to a triangle's edge. Between them it may rise by its
// steepest slope (2.6 per radian) times the furthest a point of the triangle lies from a sample: less
// than its longest edge over (sqrt(3) times the count), with a tenth more for the samples' spread.
constexpr int kSamplesPerEdge = 8;
constexpr float kClumpSlope = 2.6f;
constexpr float kLongestStrand = 0.8f;  // of the clump

float Clump(Vector3 d) { return 1.0f + 0.2f * std::sin(7.0f * d.x + 3.0f * d.y + 6.0f * d.z * d.y); }
// The thinning towards the window, for a strand whose own offset from the rim is none.
float Thinning(float z) { return std::clamp((Shaders::kWindowCosine - 0.01f + z) / 0.16f, 0.0f, 1.0f); }

Vector3 Normal(const MeshData& mesh, std::uint16_t index) {
    const float* n = mesh.vertices[index].normal;
    return {n[0], n[1], n[2]};
}

// Rings from the window's rim to the far pole, in degrees from the window's middle. A software
// rasterizer pays for every 4x4 block a triangle touches, twice along a shared edge, so the triangles
// are few and wide: narrower near the window, where the coat thins and the outer shells are cut closer;
// a ring on the outline at 90 degrees; and on the far side, seen through the window, flat enough to
// stand within 2.5% of the radius from the sphere.
MeshData WindowShellSphere(int longitudeSegments) {
    const float degree = 3.14159265358979f / 180.0f;
    std::vector<float> rings = {std::acos(Shaders::kWindowCosine)};
    for (const float angle : {48.0f, 58.0f, 70.0f, 90.0f, 112.5f, 135.0f, 157.5f, 180.0f})
        rings.push_back(angle * degree);
    return MakeSphereOnRings(longitudeSegments, rings);
}

float Angle(Vector3 a, Vector3 b) { return std::acos(std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f)); }

}  // namespace

float FurReachBound(Vector3 d, bool window) { return kLongestStrand * Clump(d) * (window ? Thinning(d.z) : 1.0f); }

FurShellMesh MakeFurShellMesh(int longitudeSegments, int latitudeSegments, int shells, bool window) {
    FurShellMesh out;
    out.mesh = window ? WindowShellSphere(longitudeSegments) : MakeSphere(longitudeSegments, latitudeSegments);
    const std::vector<std::uint16_t>& indices = out.mesh.indices;
    const std::size_t triangles = indices.size() / 3;
    // The shader places strands by the direction of the interpolated normal, so a triangle covers the
    // directions between its corners' normals. On the front half, where the thinning is, none of them
    // lies nearer the back than its corners.
    std::vector<float> highest(triangles, 0.0f);
    for (std::size_t t = 0; t < triangles; ++t) {
        const Vector3 a = Normal(out.mesh, indices[3 * t]), b = Normal(out.mesh, indices[3 * t + 1]),
                      c = Normal(out.mesh, indices[3 * t + 2]);
        float clump = 0.0f;
        for (int i = 0; i <= kSamplesPerEdge; ++i)
            for (int j = 0; i + j <= kSamplesPerEdge; ++j) {
                const float u = static_cast<float>(i) / kSamplesPerEdge, v = static_cast<float>(j) / kSamplesPerEdge;
                clump = std::max(clump, Clump((a * u + b * v + c * (1.0f - u - v)).Normalized()));
            }
        const float longest = std::max({Angle(a, b), Angle(b, c), Angle(c, a)});
        const float between = kClumpSlope * 1.1f * longest / (std::sqrt(3.0f) * kSamplesPerEdge);
        const float thinning = window ? Thinning(std::max({a.z, b.z, c.z})) : 1.0f;
        highest[t] = kLongestStrand * (clump + between) * thinning;
    }
    std::vector<std::size_t> order(triangles);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return highest[x] > highest[y]; });
    std::vector<std::uint16_t> sorted;
    sorted.reserve(indices.size());
    for (std::size_t t : order)
        sorted.insert(sorted.end(), indices.begin() + static_cast<std::ptrdiff_t>(3 * t),
                      indices.begin() + static_cast<std::ptrdiff_t>(3 * t + 3));
    for (int k = 1; k < shells; ++k) {
        const float height = static_cast<float>(k) / static_cast<float>(shells);
        const auto reaching = static_cast<std::size_t>(
            std::count_if(highest.begin(), highest.end(), [&](float h) { return h >= height; }));
        out.indexCounts.push_back(3 * reaching);
    }
    out.mesh.indices = std::move(sorted);
    return out;
}

}  // namespace Platform::Render

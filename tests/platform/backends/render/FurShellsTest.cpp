// The fur's shells draw each only the triangles where a strand can reach it: none may be left out
// where one could show, on a ball with a window and on one without.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/backends/render/FurShells.h"
#include "platform/backends/render/Shaders.h"

namespace {

using Platform::Vector3;
using Platform::Render::FurReachBound;
using Platform::Render::FurShellMesh;
using Platform::Render::MakeFurShellMesh;

constexpr int kShells = 8;

Vector3 Normal(const FurShellMesh& shells, std::size_t index) {
    const float* n = shells.mesh.vertices[shells.mesh.indices[index]].normal;
    return {n[0], n[1], n[2]};
}

// The first triangle (by its first index) whose corners' normals take in direction `d`, or none.
std::size_t FirstTriangleHolding(const FurShellMesh& shells, Vector3 d) {
    for (std::size_t i = 0; i + 2 < shells.mesh.indices.size(); i += 3) {
        const Vector3 a = Normal(shells, i), b = Normal(shells, i + 1), c = Normal(shells, i + 2);
        if (Vector3::Dot(d, a + b + c) <= 0.0f) continue;
        const float ab = Vector3::Dot(d, Vector3::Cross(a, b)), bc = Vector3::Dot(d, Vector3::Cross(b, c)),
                    ca = Vector3::Dot(d, Vector3::Cross(c, a));
        const float slack = 1e-5f;
        if ((ab >= -slack && bc >= -slack && ca >= -slack) || (ab <= slack && bc <= slack && ca <= slack)) return i;
    }
    return shells.mesh.indices.size();
}

TEST(FurShellsTest, EveryShellDrawsWhereverOneOfItsStrandsCanReach) {
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "with a window" : "without a window");
        const FurShellMesh shells = MakeFurShellMesh(32, 20, kShells, window);
        ASSERT_EQ(shells.indexCounts.size(), static_cast<std::size_t>(kShells - 1));
        std::mt19937 random(7);
        std::normal_distribution<float> gauss;
        int reaching = 0;
        for (int i = 0; i < 3000; ++i) {
            const Vector3 d = Vector3{gauss(random), gauss(random), gauss(random)}.Normalized();
            const float bound = FurReachBound(d, window);
            if (window && -d.z > Platform::Render::Shaders::kWindowCosine) {
                EXPECT_EQ(bound, 0.0f);
            }
            const std::size_t first = FirstTriangleHolding(shells, d);
            for (int k = 1; k < kShells; ++k) {
                if (bound < static_cast<float>(k) / kShells) continue;
                ++reaching;
                EXPECT_LT(first, shells.indexCounts[k - 1])
                    << "shell " << k << " leaves out (" << d.x << ", " << d.y << ", " << d.z << ")";
            }
        }
        EXPECT_GT(reaching, 3000);
        // The longest strands are few: the outermost drawn shell leaves out much of the sphere.
        EXPECT_LT(shells.indexCounts.back(), shells.indexCounts.front() * 3 / 4);
    }
}

}  // namespace

// The terrain's drawing mesh, without a GPU: every detail of every chunk covers the chunk, stands
// on the grid's own heights and states its error truly; its skirt reaches below any gap.
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/TerrainMesh.hpp"
#include "platform/terrain/TerrainData.hpp"

namespace {

using zb::TerrainData;
using zb::Vec3;
using zb::desktop::TerrainMesh;

// Hills on one side, flat on the other, and a chunk cut short at the far edge.
TerrainData hillsAndFlat() {
    TerrainData d(40, 36, 2.0f, 4);
    for (int z = 0; z <= d.cellsZ(); ++z)
        for (int x = 0; x <= d.cellsX(); ++x) d.setHeight(x, z, x <= 32 ? 0 : 3 * std::sin(x * 0.7f) * std::cos(z * 0.4f));
    return d;
}

Vec3 vertex(const TerrainMesh& m, uint32_t i) {
    const float* v = &m.vertices()[size_t(i) * TerrainMesh::kVertexFloats];
    return {v[0], v[1], v[2]};
}

TEST(TerrainMesh, EachDetailCoversItsChunkOnTheGridHeightsWithinItsError) {
    const TerrainData d = hillsAndFlat();
    const TerrainMesh mesh(d);
    ASSERT_EQ(mesh.chunks().size(), 4u);
    for (const TerrainMesh::Chunk& chunk : mesh.chunks()) {
        const float chunkArea = (chunk.high.x - chunk.low.x) * (chunk.high.z - chunk.low.z);
        for (size_t detail = 0; detail < chunk.details.size(); ++detail) {
            const TerrainMesh::Range& r = chunk.details[detail];
            float area = 0, worst = 0;
            for (uint32_t t = r.firstIndex; t < r.firstIndex + r.indexCount; t += 3) {
                Vec3 p[3];
                for (int k = 0; k < 3; ++k) {
                    const uint32_t i = mesh.indices()[t + k];
                    ASSERT_GE(i, r.firstVertex);
                    ASSERT_LE(i, r.lastVertex);
                    p[k] = vertex(mesh, i);
                }
                const float flat =
                    std::fabs((p[1].x - p[0].x) * (p[2].z - p[0].z) - (p[2].x - p[0].x) * (p[1].z - p[0].z)) / 2;
                if (flat == 0) continue;  // the skirt, seen from above
                area += flat;
                // Between a triangle's corners the ground may stand off it by at most the error.
                for (float a = 0; a <= 1; a += 0.125f)
                    for (float b = 0; a + b <= 1; b += 0.125f) {
                        const Vec3 q = p[0] + (p[1] - p[0]) * a + (p[2] - p[0]) * b;
                        worst = std::max(worst, std::fabs(d.heightAt(q.x, q.z) - q.y));
                    }
            }
            EXPECT_NEAR(area, chunkArea, 1e-3f * chunkArea) << "detail " << detail;
            EXPECT_LE(worst, r.error + 1e-3f) << "detail " << detail;
        }
        EXPECT_NEAR(chunk.details[0].error, 0, 1e-5f);
    }
    EXPECT_EQ(mesh.chunks()[0].details.back().error, 0) << "a flat chunk is exact at any detail";
    EXPECT_GT(mesh.chunks()[1].details.back().error, 0.1f) << "the hills' coarsest detail shows its error";
}

// Along the edge two chunks share, each side's surface at any detail runs straight between the
// grid lines it keeps; wherever the two part, the higher side's skirt reaches down past the lower.
// Every vertex, skirt feet included, lies in its chunk's box.
TEST(TerrainMesh, TheSkirtReachesBelowAnyGapBesideANeighbour) {
    const TerrainData d = hillsAndFlat();
    const TerrainMesh mesh(d);
    const TerrainMesh::Chunk &south = mesh.chunks()[1], &north = mesh.chunks()[3];  // hills, meeting at z = 32
    auto skirtDepth = [&](const TerrainMesh::Chunk& chunk) {
        float depth = 0;
        for (const TerrainMesh::Range& r : chunk.details)
            for (uint32_t i = r.firstVertex; i <= r.lastVertex; ++i) {
                const Vec3 v = vertex(mesh, i);
                EXPECT_GE(v.y, chunk.low.y);
                depth = std::max(depth, d.height(int(std::lround(v.x / 2)), int(std::lround(v.z / 2))) - v.y);
            }
        return depth;
    };
    // The edge at a detail: straight between every step-th grid line from x = 32, and x = 40.
    auto edge = [&](int step, int x) {
        const int a = 32 + (x - 32) / step * step, b = std::min(a + step, 40);
        if (a == b) return d.height(a, 32);
        return d.height(a, 32) + (d.height(b, 32) - d.height(a, 32)) * float(x - a) / float(b - a);
    };
    const float southSkirt = skirtDepth(south), northSkirt = skirtDepth(north);
    EXPECT_GT(southSkirt, 0);
    float widest = 0;
    for (int southStep : TerrainMesh::kSteps)
        for (int northStep : TerrainMesh::kSteps)
            for (int x = 32; x <= 40; ++x) {
                const float s = edge(southStep, x), n = edge(northStep, x);
                widest = std::max(widest, std::fabs(s - n));
                const float skirt = s > n ? southSkirt : northSkirt;
                EXPECT_LE(std::max(s, n) - skirt, std::min(s, n)) << southStep << " " << northStep << " x " << x;
            }
    EXPECT_GT(widest, 1.0f) << "the hills part the details by more than a metre";
}

}  // namespace

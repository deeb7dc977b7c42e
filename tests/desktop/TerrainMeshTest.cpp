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

// A gap beside a finer neighbour opens at most down to the chunk's lowest ground: every vertex
// of a detail is on the grid or a skirt's foot below that, and the chunk's box holds them all.
TEST(TerrainMesh, TheSkirtHangsBelowTheLowestGroundOfItsChunk) {
    const TerrainData d = hillsAndFlat();
    const TerrainMesh mesh(d);
    const TerrainMesh::Chunk& hills = mesh.chunks()[1];
    float lowestGround = INFINITY;
    for (int z = 0; z <= 32; ++z)
        for (int x = 32; x <= 40; ++x) lowestGround = std::min(lowestGround, d.height(x, z));
    for (const TerrainMesh::Range& r : hills.details) {
        int feet = 0;
        for (uint32_t i = r.firstVertex; i <= r.lastVertex; ++i) {
            const Vec3 v = vertex(mesh, i);
            const float ground = d.height(int(std::lround(v.x / 2)), int(std::lround(v.z / 2)));
            EXPECT_GE(v.y, hills.low.y);
            if (v.y == ground) continue;
            EXPECT_LT(v.y, lowestGround);
            ++feet;
        }
        EXPECT_GT(feet, 0);
    }
}

}  // namespace

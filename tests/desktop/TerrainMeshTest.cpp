// The terrain's drawing mesh, without a GPU: every detail of every chunk covers the chunk, stands
// on the grid's own heights and states its error truly; its skirt reaches below any gap and is
// asked for only where one can open; the triangles it calls plain sample one weight texel only.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/desktop/TerrainMesh.hpp"
#include "platform/terrain/TerrainData.hpp"

namespace {

using zb::TerrainData;
using zb::Vec3;
using zb::desktop::TerrainMesh;
using zb::desktop::TerrainTexels;

constexpr int K = TerrainMesh::kChunkCells;

// Hills on one side, flat on the other, and a chunk cut short at the far edge: four chunks, the
// flat 0 and 2, the hills 1 and 3 east of them.
TerrainData hillsAndFlat() {
    TerrainData d(K + 8, K + 4, 2.0f, 4);
    for (int z = 0; z <= d.cellsZ(); ++z)
        for (int x = 0; x <= d.cellsX(); ++x) d.setHeight(x, z, x <= K ? 0 : 3 * std::sin(x * 0.7f) * std::cos(z * 0.4f));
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
    const TerrainMesh::Chunk &south = mesh.chunks()[1], &north = mesh.chunks()[3];  // hills, meeting at z = K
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
    // The edge at a detail: straight between every step-th grid line from x = K, and x = K + 8.
    auto edge = [&](int step, int x) {
        const int a = K + (x - K) / step * step, b = std::min(a + step, K + 8);
        if (a == b) return d.height(a, K);
        return d.height(a, K) + (d.height(b, K) - d.height(a, K)) * float(x - a) / float(b - a);
    };
    const float southSkirt = skirtDepth(south), northSkirt = skirtDepth(north);
    EXPECT_GT(southSkirt, 0);
    float widest = 0;
    for (int southStep : TerrainMesh::kSteps)
        for (int northStep : TerrainMesh::kSteps)
            for (int x = K; x <= K + 8; ++x) {
                const float s = edge(southStep, x), n = edge(northStep, x);
                widest = std::max(widest, std::fabs(s - n));
                const float skirt = s > n ? southSkirt : northSkirt;
                EXPECT_LE(std::max(s, n) - skirt, std::min(s, n)) << southStep << " " << northStep << " x " << x;
            }
    EXPECT_GT(widest, 1.0f) << "the hills part the details by more than a metre";
}

// A patch of sand (layer 2) at cells 10..12 × 8..9 in grass, in the first chunk.
TerrainData sandPatch() {
    TerrainData d = hillsAndFlat();
    zb::LayerWeights block = d.layerWeights(10, 8, 3, 2);
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 3; ++x) block.at(x, z, 0) = 0, block.at(x, z, 2) = 1;
    d.setLayerWeights(10, 8, block);
    return d;
}

// A vertex on grid line x blends cells x - 1 and x: a stretch is plain only when the ring of
// cells around it agrees too; at the map's edge the texels clamp.
TEST(TerrainTexels, AStretchIsPlainWhenEveryTexelItSamplesAgrees) {
    const TerrainTexels texels(sandPatch());
    const TerrainTexels::Texel grass{255, 0, 0, 0}, sand{0, 0, 255, 0};
    struct Case {
        int x0, z0, x1, z1;
        std::optional<TerrainTexels::Texel> plain;
    } cases[] = {
        {0, 0, 8, 8, grass},      // a corner of the map, clamped
        {K, K - 4, K + 8, K + 4, grass},  // the far corner
        {13, 8, 16, 10, std::nullopt},    // grid line 13 still blends in the sand of cell 12
        {14, 8, 16, 10, grass},
        {4, 10, 12, 12, std::nullopt},  // line 10 blends cell 9
        {11, 9, 11, 9, sand},           // one vertex amid the sand
        {10, 8, 12, 9, std::nullopt},   // its edge lines meet the grass around
    };
    for (const Case& c : cases)
        EXPECT_EQ(texels.plainOver(c.x0, c.z0, c.x1, c.z1), c.plain) << c.x0 << "," << c.z0 << " " << c.x1 << "," << c.z1;
}

// With texels, each detail holds the same triangles as without, its plain ones first; every plain
// triangle's cells sample the detail's plain texel alone. The sand patch makes some triangles
// of the first chunk not plain at every detail.
TEST(TerrainMesh, PlainTrianglesComeFirstAndSampleOneTexel) {
    const TerrainData d = sandPatch();
    const TerrainTexels texels(d);
    const TerrainMesh plain(d, &texels), unsorted(d);
    using Triangle = std::array<float, 9>;
    auto triangles = [](const TerrainMesh& m, const TerrainMesh::Range& r, uint32_t from, uint32_t to) {
        std::vector<Triangle> out;
        for (uint32_t t = r.firstIndex + from; t < r.firstIndex + to; t += 3) {
            Triangle tri;
            for (int k = 0; k < 3; ++k) {
                const Vec3 v = vertex(m, m.indices()[t + k]);
                tri[3 * k] = v.x, tri[3 * k + 1] = v.y, tri[3 * k + 2] = v.z;
            }
            out.push_back(tri);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    for (size_t c = 0; c < plain.chunks().size(); ++c)
        for (size_t detail = 0; detail < TerrainMesh::kSteps.size(); ++detail) {
            const TerrainMesh::Range &r = plain.chunks()[c].details[detail], &u = unsorted.chunks()[c].details[detail];
            ASSERT_EQ(r.indexCount, u.indexCount);
            EXPECT_EQ(triangles(plain, r, 0, r.indexCount), triangles(unsorted, u, 0, u.indexCount));
            EXPECT_EQ(u.plainIndexCount, 0u);
            EXPECT_GT(r.plainIndexCount, 0u) << "chunk " << c << " detail " << detail;
            if (c == 0) {
                EXPECT_LT(r.plainIndexCount, r.indexCount - 4 * 6 * (K / TerrainMesh::kSteps[detail]));
            }
            for (const Triangle& t : triangles(plain, r, 0, r.plainIndexCount)) {
                const auto [lowX, highX] = std::minmax({t[0], t[3], t[6]});
                const auto [lowZ, highZ] = std::minmax({t[2], t[5], t[8]});
                EXPECT_EQ(texels.plainOver(int(lowX / 2), int(lowZ / 2), int(highX / 2), int(highZ / 2)), r.plainTexel);
            }
        }
}

// What culling the ground reads off the grid, without the mesh: each surface quad's place, its
// two triangles split as the physics splits them, and each skirt segment's two triangles.
TEST(TerrainMesh, EachTriangleLiesWhereTheGridSays) {
    const TerrainData d = sandPatch();
    const TerrainTexels texels(d);
    const TerrainMesh mesh(d, &texels);
    auto expectAt = [&](uint32_t index, int x, int z, float drop) {
        const Vec3 v = vertex(mesh, mesh.indices()[index]);
        EXPECT_EQ(v.x, x * d.cellSize());
        EXPECT_EQ(v.z, z * d.cellSize());
        EXPECT_EQ(v.y, d.height(x, z) - drop);
    };
    for (const TerrainMesh::Chunk& chunk : mesh.chunks())
        for (size_t detail = 0; detail < TerrainMesh::kSteps.size(); ++detail) {
            const TerrainMesh::Range& r = chunk.details[detail];
            const int step = TerrainMesh::kSteps[detail];
            const auto xs = TerrainMesh::gridLines(chunk.x0, chunk.x1, step), zs = TerrainMesh::gridLines(chunk.z0, chunk.z1, step);
            ASSERT_EQ(r.quads.size() * 6, r.surfaceIndexCount);
            for (size_t q = 0; q < r.quads.size(); ++q) {
                const size_t i = r.quads[q] % (xs.size() - 1), j = r.quads[q] / (xs.size() - 1);
                const uint32_t at = r.firstIndex + uint32_t(6 * q);
                const int corners[6][2] = {{xs[i], zs[j]},     {xs[i], zs[j + 1]}, {xs[i + 1], zs[j]},
                                           {xs[i + 1], zs[j]}, {xs[i], zs[j + 1]}, {xs[i + 1], zs[j + 1]}};
                for (uint32_t k = 0; k < 6; ++k) expectAt(at + k, corners[k][0], corners[k][1], 0);
            }
            for (size_t edge = 0; edge < 4; ++edge) {
                const bool alongX = edge < 2;
                const auto along = alongX ? xs : zs;
                const int line = std::array{chunk.z0, chunk.z1, chunk.x0, chunk.x1}[edge];
                ASSERT_EQ(r.skirts[edge].indexCount, 6 * (along.size() - 1));
                for (size_t k = 1; k < along.size(); ++k) {
                    const uint32_t at = r.skirts[edge].firstIndex + uint32_t(6 * (k - 1));
                    const int ends[6] = {along[k - 1], along[k - 1], along[k], along[k], along[k - 1], along[k]};
                    const bool foot[6] = {false, true, false, false, true, true};
                    for (uint32_t n = 0; n < 6; ++n)
                        expectAt(at + n, alongX ? ends[n] : line, alongX ? line : ends[n], foot[n] ? chunk.skirtDepth : 0);
                }
            }
        }
}

// Each edge's skirt follows the surface in edge order, the detail's last indices; a gap can
// open only between two details of a chunk pair whose shared edge is not a straight run: the
// hills' edge at z = K, not the flat one at z = K nor the line x = K where the hills start.
TEST(TerrainMesh, ASkirtIsAskedForOnlyWhereTwoDetailsCanPart) {
    const TerrainMesh mesh(hillsAndFlat());
    for (const TerrainMesh::Chunk& chunk : mesh.chunks())
        for (const TerrainMesh::Range& r : chunk.details) {
            uint32_t at = r.firstIndex + r.surfaceIndexCount;
            for (const TerrainMesh::Span& skirt : r.skirts) {
                EXPECT_EQ(skirt.firstIndex, at);
                EXPECT_GT(skirt.indexCount, 0u);
                at += skirt.indexCount;
            }
            EXPECT_EQ(at, r.firstIndex + r.indexCount);
        }
    const auto& c = mesh.chunks();  // 0 flat, 1 hills east of it, 2 flat north of 0, 3 hills north of 1
    EXPECT_EQ(c[0].neighbours, (std::array<int, 4>{-1, 2, -1, 1}));
    EXPECT_EQ(c[3].neighbours, (std::array<int, 4>{1, -1, 2, -1}));
    struct Case {
        size_t a, detailA, edge, b, detailB;
        bool gap;
    } cases[] = {
        {1, 0, TerrainMesh::kNorth, 3, 3, true},   // the hills, fine beside coarse
        {3, 3, TerrainMesh::kSouth, 1, 0, true},   // the same edge from the other side
        {1, 2, TerrainMesh::kNorth, 3, 2, false},  // one detail: the same line
        {0, 0, TerrainMesh::kNorth, 2, 3, false},  // flat
        {0, 3, TerrainMesh::kEast, 1, 0, false},   // x = K is still flat
    };
    for (const Case& k : cases)
        EXPECT_EQ(TerrainMesh::gapBetween(c[k.a], k.detailA, k.edge, c[k.b], k.detailB), k.gap)
            << k.a << "/" << k.detailA << " edge " << k.edge << " " << k.b << "/" << k.detailB;
}

}  // namespace

#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "app/desktop/TerrainTexels.hpp"
#include "platform/math/Vec3.hpp"

namespace zb {
class TerrainData;
}  // namespace zb

namespace zb::desktop {

// A terrain's drawing mesh, cut into square chunks, each at a few levels of detail. A chunk's
// detail is chosen per frame by how far its error would show at its distance, and a chunk out of view is not drawn: the software
// renderer shades every vertex it is given on the thread that draws, so the whole grid every frame
// cost more than the rest of the scene. Each chunk has a skirt hanging from its edges so that a
// coarse chunk beside a fine one shows no gap, and no deeper than that gap can be; an edge's
// skirt is drawn only where a gap can open there (see gapBetween): what hangs below the ground
// is still rasterised and hidden, pixel by pixel.
class TerrainMesh {
public:
    static constexpr int kChunkCells = 16;
    static constexpr std::array<int, 4> kSteps = {1, 2, 4, 8};  // cells per triangle pair, per detail
    static constexpr int kVertexFloats = 8;                     // position, normal, cell coordinate

    // A chunk's edges, in this order everywhere; an edge's opposite is `edge ^ 1`.
    enum Edge : size_t { kSouth, kNorth, kWest, kEast };  // z = z0, z = z1, x = x0, x = x1
    struct Span {
        uint32_t firstIndex = 0, indexCount = 0;
    };
    // A detail's triangles: its surface, first those that sample `plainTexel` alone
    // (`plainIndexCount` indices, drawn without the weight texture), then the rest; after it, the
    // skirt of each edge.
    struct Range {
        uint32_t firstIndex = 0, indexCount = 0, firstVertex = 0, lastVertex = 0;
        uint32_t surfaceIndexCount = 0, plainIndexCount = 0;
        TerrainTexels::Texel plainTexel{};
        std::vector<uint16_t> quads;  // each surface quad's place in the detail's grid, row by row, in drawing order
        std::array<Span, 4> skirts;
        float error = 0;                   // the most any grid height stands off this detail's surface
        std::array<float, 4> edgeErrors{};  // the same along each edge
    };
    struct Chunk {
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // the grid lines it spans
        Vec3 low, high;                      // bounds in the terrain's frame, skirt included
        std::array<Range, kSteps.size()> details;
        std::array<int, 4> neighbours{-1, -1, -1, -1};  // the chunk across each edge, if any
        float skirtDepth = 0;                           // how far its skirts hang below its edges
    };

    // Whether a gap can open along `edge` of chunk `a` drawn at detail `da` beside its neighbour
    // `b` at detail `db`: the two edges are the same line at one detail, and where both run
    // along the grid's own heights.
    static bool gapBetween(const Chunk& a, size_t da, size_t edge, const Chunk& b, size_t db);
    // The grid lines a detail of `step` cells keeps between two chunk edges: every `step`-th and the far edge.
    static std::vector<int> gridLines(int from, int to, int step);

    // Without texels no triangle counts as plain.
    explicit TerrainMesh(const TerrainData& data, const TerrainTexels* texels = nullptr);

    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<Chunk>& chunks() const { return chunks_; }

private:
    using DetailErrors = std::array<float, kSteps.size()>;
    static int chunkEnd(int first, int cells);
    DetailErrors detailErrors(int x0, int z0) const;
    void addChunk(int x0, int z0, float skirt, const DetailErrors& errors);
    Range addDetail(int x0, int z0, int x1, int z1, int step, float skirtDepth);
    void addQuads(Range& range, const std::vector<int>& xs, const std::vector<int>& zs);
    uint32_t addVertex(int x, int z, float drop);
    float heightError(const std::vector<int>& xs, const std::vector<int>& zs) const;
    float edgeError(const std::vector<int>& along, bool alongX, int at) const;

    const TerrainData& data_;
    const TerrainTexels* texels_;
    std::vector<float> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Chunk> chunks_;
};

}  // namespace zb::desktop

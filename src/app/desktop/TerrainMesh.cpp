/*
 * Turns a terrain's height grid into triangles, cut into chunks that each come in several details,
 * one per step of kSteps. The constructor first measures how far each detail strays from the grid,
 * since a chunk's skirt depth depends on its neighbours' errors as well as its own. It then
 * appends each detail's surface and skirts to the shared vertices_ and indices_, and a Range
 * records where they lie. Those ranges are offsets, so building may only append. Chunks are stored
 * row by row, and their neighbour numbers rely on that order.
 */
#include "app/desktop/TerrainMesh.hpp"

#include <algorithm>
#include <cmath>

#include "platform/terrain/TerrainData.hpp"

namespace zb::desktop {
namespace {

// The slope is taken across both adjacent grid lines, or across one cell at the grid's border,
// where the clamp drops the missing side. Dividing by the actual span keeps both cases right, but
// needs at least one cell along each axis.
Vec3 cornerNormal(const TerrainData& d, int x, int z) {
    const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, d.cellsX());
    const int z0 = std::max(z - 1, 0), z1 = std::min(z + 1, d.cellsZ());
    const float s = d.cellSize();
    return Vec3{-(d.height(x1, z) - d.height(x0, z)) / ((x1 - x0) * s), 1,
                -(d.height(x, z1) - d.height(x, z0)) / ((z1 - z0) * s)}
        .normalized();
}

// Added to every skirt, so one between chunks without any error still hangs 0.2 below its edge.
constexpr float kSkirtMargin = 0.2f;

}  // namespace

TerrainMesh::TerrainMesh(const TerrainData& data, const TerrainTexels* texels) : data_(data), texels_(texels) {
    // Rounded up, so cells left over after the last whole chunk get a shorter chunk of their own.
    const int across = (data.cellsX() + kChunkCells - 1) / kChunkCells, down = (data.cellsZ() + kChunkCells - 1) / kChunkCells;
    std::vector<DetailErrors> errors;
    for (int cz = 0; cz < down; ++cz)
        for (int cx = 0; cx < across; ++cx) errors.push_back(detailErrors(cx * kChunkCells, cz * kChunkCells));
    // Gives a chunk's place in both errors and chunks_, or -1 beyond the grid; both loops must
    // therefore run z outside and x inside.
    const auto index = [&](int cx, int cz) { return cx < 0 || cz < 0 || cx >= across || cz >= down ? -1 : cz * across + cx; };
    auto worst = [&](int cx, int cz) {
        const int i = index(cx, cz);
        return i < 0 ? 0.0f : *std::max_element(errors[size_t(i)].begin(), errors[size_t(i)].end());
    };
    for (int cz = 0; cz < down; ++cz)
        for (int cx = 0; cx < across; ++cx) {
            // Along a shared edge each side's surface stands off the grid by at most its own error,
            // so the gap between them is never deeper than the two worst errors together.
            const float neighbours = std::max({worst(cx - 1, cz), worst(cx + 1, cz), worst(cx, cz - 1), worst(cx, cz + 1)});
            // With an own worst error of 0.5 and a worst neighbour of 0.3, the skirt is 0.5 + 0.3
            // + 0.2 = 1.0 deep.
            const float skirt = worst(cx, cz) + neighbours + kSkirtMargin;
            addChunk(cx * kChunkCells, cz * kChunkCells, skirt, errors[size_t(index(cx, cz))]);
            // The same edge order as edgeErrors: low z, high z, low x, high x.
            chunks_.back().neighbours = {index(cx, cz - 1), index(cx, cz + 1), index(cx - 1, cz), index(cx + 1, cz)};
        }
}

// The end line is kept even when the step doesn't land on it, so a detail always reaches its
// chunk's border: 0 to 10 by 4 gives 0, 4, 8, 10. The step must be positive.
std::vector<int> TerrainMesh::gridLines(int from, int to, int step) {
    std::vector<int> kept;
    for (int v = from; v < to; v += step) kept.push_back(v);
    kept.push_back(to);
    return kept;
}

// Chunks at the same detail keep the same lines along their shared edge and so meet exactly.
// Otherwise a gap needs one side to stray from the grid there. Opposite edges are numbered in
// pairs, 0 with 1 and 2 with 3, so edge ^ 1 is the side of b that touches a.
bool TerrainMesh::gapBetween(const Chunk& a, size_t da, size_t edge, const Chunk& b, size_t db) {
    return da != db && a.details[da].edgeErrors[edge] + b.details[db].edgeErrors[edge ^ 1] > 0;
}

// The far edge of the chunk starting at grid line `first`: a whole chunk on, or the grid's end.
int TerrainMesh::chunkEnd(int first, int cells) { return std::min(first + kChunkCells, cells); }

TerrainMesh::DetailErrors TerrainMesh::detailErrors(int x0, int z0) const {
    const int x1 = chunkEnd(x0, data_.cellsX()), z1 = chunkEnd(z0, data_.cellsZ());
    DetailErrors errors{};
    for (size_t d = 0; d < kSteps.size(); ++d) errors[d] = heightError(gridLines(x0, x1, kSteps[d]), gridLines(z0, z1, kSteps[d]));
    return errors;
}

void TerrainMesh::addChunk(int x0, int z0, float skirt, const DetailErrors& errors) {
    const int x1 = chunkEnd(x0, data_.cellsX()), z1 = chunkEnd(z0, data_.cellsZ());
    float lowest = data_.height(x0, z0), highest = lowest;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            lowest = std::min(lowest, data_.height(x, z));
            highest = std::max(highest, data_.height(x, z));
        }
    Chunk chunk;
    chunk.x0 = x0, chunk.z0 = z0, chunk.x1 = x1, chunk.z1 = z1;
    // The box reaches down by the skirt's depth, so it holds the skirts as well as the surface.
    chunk.low = {x0 * data_.cellSize(), lowest - skirt, z0 * data_.cellSize()};
    chunk.high = {x1 * data_.cellSize(), highest, z1 * data_.cellSize()};
    chunk.skirtDepth = skirt;
    for (size_t d = 0; d < kSteps.size(); ++d) {
        chunk.details[d] = addDetail(x0, z0, x1, z1, kSteps[d], skirt);
        chunk.details[d].error = errors[d];
    }
    chunks_.push_back(chunk);
}

// A lowered vertex keeps the normal and texture coordinates of the grid point above it, so a skirt
// is shaded like the edge it hangs from. The floats appended here must number kVertexFloats, or
// the returned index is wrong.
uint32_t TerrainMesh::addVertex(int x, int z, float drop) {
    const Vec3 n = cornerNormal(data_, x, z);
    vertices_.insert(vertices_.end(), {x * data_.cellSize(), data_.height(x, z) - drop, z * data_.cellSize(), n.x, n.y,
                                       n.z, float(x) / data_.cellsX(), float(z) / data_.cellsZ()});
    return static_cast<uint32_t>(vertices_.size() / kVertexFloats - 1);
}

TerrainMesh::Range TerrainMesh::addDetail(int x0, int z0, int x1, int z1, int step, float skirtDepth) {
    Range range;
    range.firstIndex = static_cast<uint32_t>(indices_.size());
    range.firstVertex = static_cast<uint32_t>(vertices_.size() / kVertexFloats);
    const std::vector<int> xs = gridLines(x0, x1, step), zs = gridLines(z0, z1, step);
    const uint32_t row = static_cast<uint32_t>(xs.size());
    // Row by row from the low corner: addQuads and the skirts work out vertex numbers from this
    // layout.
    for (int z : zs)
        for (int x : xs) addVertex(x, z, 0);
    addQuads(range, xs, zs);
    range.surfaceIndexCount = static_cast<uint32_t>(indices_.size()) - range.firstIndex;
    // The skirt: each edge's vertices again, lowered, joined to the edge by a strip of quads.
    struct Corner {
        int x, z;
        uint32_t vertex;
    };
    // Walks one edge and adds a foot under each existing top vertex; from the second on, a quad
    // joins it to the previous pair. An edge of 5 vertices gains 5 feet and 4 quads, 24 indices.
    auto skirt = [&](Edge edge, auto cornerAt, size_t count) {
        range.skirts[edge].firstIndex = static_cast<uint32_t>(indices_.size());
        uint32_t previousTop = 0, previousFoot = 0;
        for (size_t k = 0; k < count; ++k) {
            const auto [x, z, top] = cornerAt(k);
            const uint32_t foot = addVertex(x, z, skirtDepth);
            if (k > 0) indices_.insert(indices_.end(), {previousTop, previousFoot, top, top, previousFoot, foot});
            previousTop = top, previousFoot = foot;
        }
        range.skirts[edge].indexCount = static_cast<uint32_t>(indices_.size()) - range.skirts[edge].firstIndex;
    };
    const uint32_t first = range.firstVertex, lastRow = first + (zs.size() - 1) * row;
    skirt(kSouth, [&](size_t k) { return Corner{xs[k], z0, first + uint32_t(k)}; }, xs.size());
    skirt(kNorth, [&](size_t k) { return Corner{xs[k], z1, lastRow + uint32_t(k)}; }, xs.size());
    skirt(kWest, [&](size_t k) { return Corner{x0, zs[k], first + uint32_t(k) * row}; }, zs.size());
    skirt(kEast, [&](size_t k) { return Corner{x1, zs[k], first + uint32_t(k) * row + row - 1}; }, zs.size());
    range.edgeErrors = {edgeError(xs, true, z0), edgeError(xs, true, z1), edgeError(zs, false, x0), edgeError(zs, false, x1)};
    // Counts the skirts too, unlike surfaceIndexCount.
    range.indexCount = static_cast<uint32_t>(indices_.size()) - range.firstIndex;
    range.lastVertex = static_cast<uint32_t>(vertices_.size() / kVertexFloats - 1);
    return range;
}

// The plain quads (those sampling the first plain quad's texel alone) go first, the others after;
// the order within a chunk's surface changes nothing drawn, as its triangles never overlap.
// Each quad is split as the physics splits it: from its (x + 1, z) corner to its (x, z + 1) one.
void TerrainMesh::addQuads(Range& range, const std::vector<int>& xs, const std::vector<int>& zs) {
    const uint32_t row = static_cast<uint32_t>(xs.size());
    std::vector<uint32_t> others;
    std::vector<uint16_t> otherQuads;
    bool anyPlain = false;
    for (uint32_t j = 0; j + 1 < zs.size(); ++j)
        for (uint32_t i = 0; i + 1 < row; ++i) {
            // a and b are the quad's corners on the low z line, c and e those on the next, with b
            // and e at the higher x.
            const uint32_t a = range.firstVertex + j * row + i, b = a + 1, c = a + row, e = c + 1;
            const auto plain = texels_ ? texels_->plainOver(xs[i], zs[j], xs[i + 1], zs[j + 1]) : std::nullopt;
            // The first plain quad found sets the texel for the whole range; quads plain in
            // another texel join the others.
            if (plain && !anyPlain) range.plainTexel = *plain, anyPlain = true;
            const bool first = plain && *plain == range.plainTexel;
            auto& into = first ? indices_ : others;
            into.insert(into.end(), {a, c, b, b, c, e});
            (first ? range.quads : otherQuads).push_back(static_cast<uint16_t>(j * (row - 1) + i));
        }
    // Must be taken before the others are appended, as it marks where the plain quads end.
    range.plainIndexCount = static_cast<uint32_t>(indices_.size()) - range.firstIndex;
    indices_.insert(indices_.end(), others.begin(), others.end());
    // Joined in the same order as the indices, so entry q names the quad drawn by the six indices
    // from 6 * q of this range.
    range.quads.insert(range.quads.end(), otherQuads.begin(), otherQuads.end());
}

// Each grid height against the detail's triangle over it, split as the cells are.
float TerrainMesh::heightError(const std::vector<int>& xs, const std::vector<int>& zs) const {
    float worst = 0;
    for (size_t j = 0; j + 1 < zs.size(); ++j)
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            const int xa = xs[i], xb = xs[i + 1], za = zs[j], zb = zs[j + 1];
            const float ha = data_.height(xa, za), hb = data_.height(xb, za), hc = data_.height(xa, zb),
                        he = data_.height(xb, zb);
            for (int z = za; z <= zb; ++z)
                for (int x = xa; x <= xb; ++x) {
                    const float u = float(x - xa) / (xb - xa), v = float(z - za) / (zb - za);
                    // Up to u + v = 1 the point lies in the triangle at a, beyond it in the one at
                    // e; both agree on the diagonal. With ha 0, hb 4 and hc 2, the point u 0.25, v
                    // 0.5 gives 0 + 1 + 1 = 2.
                    const float surface = u + v <= 1 ? ha + u * (hb - ha) + v * (hc - ha)
                                                     : he + (1 - u) * (hc - he) + (1 - v) * (hb - he);
                    worst = std::max(worst, std::fabs(data_.height(x, z) - surface));
                }
        }
    return worst;
}

// Each grid height along one edge against the straight runs between the lines the detail keeps.
float TerrainMesh::edgeError(const std::vector<int>& along, bool alongX, int at) const {
    const auto height = [&](int v) { return alongX ? data_.height(v, at) : data_.height(at, v); };
    float worst = 0;
    for (size_t i = 0; i + 1 < along.size(); ++i)
        for (int v = along[i]; v <= along[i + 1]; ++v) {
            // With heights 0, 3, 4 and only the outer two lines kept, the middle has t = 0.5, the
            // straight run gives 2 and the error is 1.
            const float t = float(v - along[i]) / float(along[i + 1] - along[i]);
            worst = std::max(worst, std::fabs(height(v) - (height(along[i]) + t * (height(along[i + 1]) - height(along[i])))));
        }
    return worst;
}

}  // namespace zb::desktop

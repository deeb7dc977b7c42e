#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.hpp"
#include "app/desktop/Mat4.hpp"
#include "app/desktop/SceneCollector.hpp"
#include "app/desktop/TerrainMesh.hpp"
#include "app/desktop/TerrainOcclusion.hpp"
#include "app/desktop/TerrainTexels.hpp"

namespace zb {
class TerrainData;
}  // namespace zb

namespace zb::desktop {

// A terrain drawn chunk by chunk, each at the detail its distance asks for; its layer-weight map
// is a texture with one texel per cell, and the fragment blends the four layers' colours by it
// (a chunk whose cells all weigh alike takes the blend, worked out once, as uniforms instead).
// Meshes and maps are kept per terrain and rebuilt only when its heights or weights change.
// Ground that the boxes already drawn hide is left out, chunk by chunk or quad by quad.
class TerrainRenderer {
public:
    TerrainRenderer();
    // Into a viewport `viewportHeight` pixels high, which sets each chunk's detail;
    // `sunDirection` is the way the light travels, `sunColour` its colour times intensity;
    // `boxes` are those drawn opaque in the same view (they hide ground; see TerrainOcclusion).
    void draw(const std::vector<TerrainView>& terrains, const std::vector<Instance>& boxes, const Mat4& viewProj,
              float viewportHeight, Vec3 sunDirection, Vec3 sunColour);
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct GroundProgram {
        explicit GroundProgram(bool plainWeights);
        Program program;
        GLint viewProj = -1, model = -1, sunDir = -1, sunColour = -1, base = -1, grain = -1;
    };
    struct Gpu {
        VertexArray vao;
        Buffer vertices, indices;
        TextureName weights;
        std::vector<TerrainMesh::Chunk> chunks;
        uint64_t heightRevision = UINT64_MAX, weightRevision = UINT64_MAX;
        bool seen = false;
    };
    static void upload(Gpu& gpu, const TerrainData& data);
    static void uploadMesh(Gpu& gpu, const TerrainMesh& mesh);
    static void uploadWeights(Gpu& gpu, const TerrainTexels& texels, int width, int height);
    // Chunks drawn in one call, with the weight texel they share when they are plain.
    struct ChunkRun {
        TerrainTexels::Texel texel{};
        std::vector<GLsizei> counts;
        std::vector<const void*> offsets;
        void clear() { counts.clear(), offsets.clear(), indices = 0; }
        uint32_t end = 0;  // one past the last index added
        size_t indices = 0;
        // Indices that follow on from the last span lengthen it.
        void add(uint32_t firstIndex, uint32_t count) {
            if (!count) return;
            if (!counts.empty() && firstIndex == end)
                counts.back() += static_cast<GLsizei>(count);
            else
                counts.push_back(static_cast<GLsizei>(count)),
                    offsets.push_back(reinterpret_cast<const void*>(size_t(firstIndex) * sizeof(uint32_t)));
            end = firstIndex + count;
            indices += count;
        }
    };
    // Each layer's colour at no grain and what a full grain adds, as the columns of a 4 × 3 matrix.
    struct LayerShades {
        std::array<float, 12> base, grain;
    };
    static LayerShades layerShades(const std::array<Colour, 4>& colours);
    void useTerrain(const TerrainView& terrain, const Mat4& model);
    void usePlainTexel(const TerrainTexels::Texel& texel);  // with the plain program in use
    struct Scissor {
        bool enabled = false;
        std::array<GLint, 4> box{};
        void restore() const;
    };
    static Scissor narrowScissor(const TerrainOcclusion::Pixels& shown);  // returns the scissor it narrows
    bool lookForHidden(int width, int height);
    void drawChunks(const Gpu& gpu, const TerrainData& data, const Mat4& clip, float viewportHeight);
    void chooseDetails(const Gpu& gpu, const Mat4& clip, float viewportHeight);
    void queueChunk(const Gpu& gpu, const TerrainData& data, const Mat4& clip, size_t chunk);
    void queueUnhiddenQuads(const TerrainData& data, const Mat4& clip, const TerrainMesh::Chunk& chunk, size_t detail);
    void queueUnhiddenSkirt(const TerrainData& data, const Mat4& clip, const TerrainMesh::Chunk& chunk, size_t detail,
                            size_t edge);
    ChunkRun& plainRun(const TerrainTexels::Texel& texel);
    void drawRun(const ChunkRun& run);  // with the run's program in use

    GroundProgram sampled_, plain_;
    LayerShades shades_{};  // the terrain being drawn's
    std::vector<int> detailShown_;  // per chunk, this frame: its detail, or -1 when out of view
    ChunkRun sampledRun_;           // runs are kept between frames, emptied, for their memory
    std::vector<ChunkRun> plainRuns_;
    TerrainOcclusion occlusion_;  // of the view being drawn
    int idleViews_ = 0;           // views left to draw without looking for hidden ground
    size_t trianglesInView_ = 0, trianglesKept_ = 0;  // of the ground, in the view being drawn
    std::vector<TerrainOcclusion::Clip> corners_;  // scratch: a chunk's grid corners in clip space
    std::unordered_map<const TerrainData*, Gpu> gpu_;
    int drawCalls_ = 0;
};

}  // namespace zb::desktop

#pragma once
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.hpp"
#include "app/desktop/Mat4.hpp"
#include "app/desktop/SceneCollector.hpp"
#include "app/desktop/TerrainMesh.hpp"
#include "app/desktop/TerrainTexels.hpp"

namespace zb {
class TerrainData;
}  // namespace zb

namespace zb::desktop {

// A terrain drawn chunk by chunk, each at the detail its distance asks for; its layer-weight map
// is a texture with one texel per cell, and the fragment blends the four layers' colours by it
// (a chunk whose cells all weigh alike takes the blend, worked out once, as uniforms instead).
// Meshes and maps are kept per terrain and rebuilt only when its heights or weights change.
class TerrainRenderer {
public:
    TerrainRenderer();
    // Into a viewport `viewportHeight` pixels high, which sets each chunk's detail;
    // `sunDirection` is the way the light travels, `sunColour` its colour times intensity.
    void draw(const std::vector<TerrainView>& terrains, const Mat4& viewProj, float viewportHeight, Vec3 sunDirection,
              Vec3 sunColour);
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
        void clear() { counts.clear(), offsets.clear(); }
        uint32_t end = 0;  // one past the last index added
        // Indices that follow on from the last span lengthen it.
        void add(uint32_t firstIndex, uint32_t count) {
            if (!count) return;
            if (!counts.empty() && firstIndex == end)
                counts.back() += static_cast<GLsizei>(count);
            else
                counts.push_back(static_cast<GLsizei>(count)),
                    offsets.push_back(reinterpret_cast<const void*>(size_t(firstIndex) * sizeof(uint32_t)));
            end = firstIndex + count;
        }
    };
    // Each layer's colour at no grain and what a full grain adds, as the columns of a 4 × 3 matrix.
    struct LayerShades {
        std::array<float, 12> base, grain;
    };
    static LayerShades layerShades(const std::array<Colour, 4>& colours);
    void useTerrain(const TerrainView& terrain, const Mat4& model);
    void usePlainTexel(const TerrainTexels::Texel& texel);  // with the plain program in use
    void drawChunks(const Gpu& gpu, const Mat4& clip, float viewportHeight);
    void chooseDetails(const Gpu& gpu, const Mat4& clip, float viewportHeight);
    void queueChunk(const Gpu& gpu, size_t chunk);
    ChunkRun& plainRun(const TerrainTexels::Texel& texel);
    void drawRun(const ChunkRun& run);  // with the run's program in use

    GroundProgram sampled_, plain_;
    LayerShades shades_{};  // the terrain being drawn's
    std::vector<int> detailShown_;  // per chunk, this frame: its detail, or -1 when out of view
    ChunkRun sampledRun_;           // runs are kept between frames, emptied, for their memory
    std::vector<ChunkRun> plainRuns_;
    std::unordered_map<const TerrainData*, Gpu> gpu_;
    int drawCalls_ = 0;
};

}  // namespace zb::desktop

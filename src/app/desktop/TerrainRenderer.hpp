#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/desktop/Gl.hpp"
#include "app/desktop/Mat4.hpp"
#include "app/desktop/SceneCollector.hpp"
#include "app/desktop/TerrainMesh.hpp"

namespace zb {
class TerrainData;
}  // namespace zb

namespace zb::desktop {

// A terrain drawn chunk by chunk, each at the detail its distance asks for; its layer-weight map is a texture with one texel
// per cell, and the fragment blends the four layers' colours by it. Meshes and maps are kept
// per terrain and rebuilt only when its heights or weights change.
class TerrainRenderer {
public:
    TerrainRenderer();
    // Into a viewport `viewportHeight` pixels high, which sets each chunk's detail;
    // `sunDirection` is the way the light travels, `sunColour` its colour times intensity.
    void draw(const std::vector<TerrainView>& terrains, const Mat4& viewProj, float viewportHeight, Vec3 sunDirection,
              Vec3 sunColour);
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct Gpu {
        VertexArray vao;
        Buffer vertices, indices;
        TextureName weights;
        std::vector<TerrainMesh::Chunk> chunks;
        uint64_t heightRevision = UINT64_MAX, weightRevision = UINT64_MAX;
        bool seen = false;
    };
    static void uploadMesh(Gpu& gpu, const TerrainData& data);
    static void uploadWeights(Gpu& gpu, const TerrainData& data);
    void drawChunks(const Gpu& gpu, const Mat4& clip, float viewportHeight);

    std::vector<GLsizei> counts_;  // of the chunks drawn, kept between frames
    std::vector<const void*> offsets_;
    Program program_;
    GLint viewProj_ = -1, model_ = -1, sunDir_ = -1, sunColour_ = -1, layers_ = -1, weightMap_ = -1;
    std::unordered_map<const TerrainData*, Gpu> gpu_;
    int drawCalls_ = 0;
};

}  // namespace zb::desktop

#pragma once
#include <array>
#include <memory>

#include "app/desktop/ClipBounds.hpp"
#include "app/desktop/Gl.hpp"
#include "app/desktop/SceneCollector.hpp"
#include "app/desktop/TerrainRenderer.hpp"
#include "platform/math/Vec2.hpp"

namespace zb::desktop {

// Draws a SceneFrame: one instanced call per primitive kind, lit by its lights plus ambient,
// then the contact shades blended over the ground. Ambient and directional light are worked out
// per vertex (exact on flat faces, and the shapes are coarse); point lights per pixel, in a
// program built for their number, so a software rasteriser runs no loop or branch per pixel.
class SceneRenderer {
public:
    static constexpr int kMaxLights = 8;  // of each kind; more are left out

    SceneRenderer();
    // Clears the whole width × height target to the sky and sets the rasteriser's threads on it.
    void clear(int width, int height);
    // Draws through the frame's camera into the cleared target, leaving out the rows that
    // opaque UI covers at the top and the bottom (the cut-scene bars) and the rectangles that
    // are cleared over afterwards (the minimap's view).
    void draw(const SceneFrame& frame, int width, int height, int coveredTop = 0, int coveredBottom = 0,
              const std::vector<PixelRect>& clearedOver = {});
    // Draws into the current viewport through another view (the minimap's), without clearing.
    void drawFrom(const SceneFrame& frame, const Mat4& viewProj);
    // The camera's view and projection into a width × height target.
    static Mat4 viewProjection(const CameraView& camera, int width, int height);
    // Whether a mesh whose bounds reach these clip-space corners spans so few of the viewport's
    // pixels that its coarse mesh looks the same; never when a corner is at or behind the eye.
    static bool drawnCoarse(const ClipCorners& corners, Vec2 viewportPixels);
    static constexpr float kCoarseBelowPixels = 96;  // across the bounds, twice the shape's own size
    int lastDrawCalls() const { return drawCalls_ + terrain_.lastDrawCalls(); }

private:
    struct MeshBuffers {
        VertexArray vao;
        Buffer vertices, indices, instances;
        GLsizei indexCount = 0;
        GLsizei coarseIndexCount = 0;  // none: one detail only
        size_t coarseFirstIndex = 0;
    };
    struct View {
        Mat4 viewProj;
        Vec2 pixels;  // the viewport's size
    };
    struct LitProgram {
        explicit LitProgram(int pointLights);
        Program program;
        GLint viewProj, sunCount, sunDir, sunColour, pointPos, pointColour, pointRange;
    };
    struct ShadeProgram {
        ShadeProgram();
        Program program;
        GLint viewProj;
    };
    LitProgram& litProgram(int pointLights);
    void useLights(const LitProgram& p, const std::vector<LightData>& lights);
    static void appendCoarse(Mesh& mesh, const Mesh& coarse, MeshBuffers& b);
    void drawBatch(MeshKind kind, const std::vector<Instance>& instances, const View& view);
    static void stage(std::vector<float>& out, const Instance& i);
    void drawInstances(MeshBuffers& b, const std::vector<float>& staged, GLsizei indexCount, size_t firstIndex);
    void drawView(const SceneFrame& frame, const Mat4& viewProj, bool inParts);
    static void startRasterising();
    static void leaveOut(const std::vector<PixelRect>& rects);
    void drawTerrains(const SceneFrame& frame, const View& view, const std::vector<LightData>& lights);
    void drawGround(const SceneFrame& frame, const View& view, const std::vector<LightData>& lights);

    std::array<std::unique_ptr<LitProgram>, kMaxLights + 1> lit_;  // by point-light count, built on first use
    ShadeProgram shade_;
    TerrainRenderer terrain_;
    std::array<MeshBuffers, static_cast<size_t>(MeshKind::Count)> meshes_;
    std::vector<float> staging_, coarseStaging_;
    int drawCalls_ = 0;
    Query groundQuery_;        // whether any of the window view's ground showed, read a frame late
    bool groundShown_ = true;  // in the last frame whose answer is in
};

}  // namespace zb::desktop

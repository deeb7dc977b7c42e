#pragma once
#include <array>

#include "app/desktop/Gl.hpp"
#include "app/desktop/SceneCollector.hpp"

namespace zb::desktop {

// Draws a SceneFrame: one instanced call per primitive kind, lit by its lights plus ambient,
// then the contact shades blended over the ground.
class SceneRenderer {
public:
    SceneRenderer();
    // Clears the whole target and draws through the frame's camera.
    void draw(const SceneFrame& frame, int width, int height);
    // Draws into the current viewport through another view (the minimap's), without clearing.
    void drawFrom(const SceneFrame& frame, const Mat4& viewProj);
    int lastDrawCalls() const { return drawCalls_; }

private:
    struct MeshBuffers {
        VertexArray vao;
        Buffer vertices, indices, instances;
        GLsizei indexCount = 0;
    };
    void drawBatch(MeshKind kind, const std::vector<Instance>& instances);

    Program program_;
    std::array<MeshBuffers, static_cast<size_t>(MeshKind::Count)> meshes_;
    std::vector<float> staging_;
    GLint viewProj_ = -1, lightCount_ = -1, lightPos_ = -1, lightDir_ = -1, lightColour_ = -1, lightRange_ = -1,
          lightKind_ = -1, shade_ = -1;
    int drawCalls_ = 0;
};

}  // namespace zb::desktop

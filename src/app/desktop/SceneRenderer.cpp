#include "app/desktop/SceneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace zb::desktop {
namespace {

constexpr int kInstanceFloats = 16 + 12 + 4;

// Ambient and the directional lights per vertex; what the pixels add is the point lights.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iN0;
layout(location = 7) in vec4 iN1;
layout(location = 8) in vec4 iN2;
layout(location = 9) in vec4 iColour;
uniform mat4 uViewProj;
uniform int uSunCount;
uniform vec3 uSunDir[8];
uniform vec3 uSunColour[8];
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vAlbedo;
out vec4 vLit;  // the colour under ambient and directional light, with its alpha
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(iN0.xyz, iN1.xyz, iN2.xyz) * aNormal);
    // Sky above, earth below: a cheap hemisphere ambient.
    vec3 light = mix(vec3(0.28, 0.26, 0.24), vec3(0.42, 0.45, 0.52), n.y * 0.5 + 0.5);
    for (int i = 0; i < uSunCount; ++i) light += uSunColour[i] * max(dot(n, -uSunDir[i]), 0.0);
    vWorld = world.xyz;
    vNormal = n;
    vLocal = aPos;
    vAlbedo = iColour.rgb;
    vLit = vec4(iColour.rgb * light, iColour.a);
    gl_Position = uViewProj * world;
}
)";

// Compiled once per number of point lights (POINT_LIGHTS), so the loop unrolls.
const char* kLitFragment = R"(
in vec4 vLit;
#if POINT_LIGHTS > 0
in vec3 vWorld;
in vec3 vNormal;
in vec3 vAlbedo;
uniform vec3 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColour[POINT_LIGHTS];
uniform float uPointReach[POINT_LIGHTS];  // 1 / range
#endif
out vec4 fragColour;
void main() {
    fragColour = vLit;
#if POINT_LIGHTS > 0
    vec3 n = normalize(vNormal), light = vec3(0.0);
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i] - vWorld;
        float dist = length(d);
        float fall = clamp(1.0 - dist * uPointReach[i], 0.0, 1.0);
        light += uPointColour[i] * (max(dot(n, d), 0.0) / max(dist, 1e-4) * fall * fall);
    }
    fragColour.rgb += vAlbedo * light;
#endif
}
)";

// A soft dark disc where a thing meets the ground.
const char* kShadeFragment = R"(#version 330 core
in vec3 vLocal;
in vec4 vLit;
out vec4 fragColour;
void main() {
    float r = length(vLocal.xz) * 2.0;
    fragColour = vec4(0.0, 0.0, 0.0, vLit.a * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

// With no light in the scene a low sun from behind the left shoulder keeps shapes readable.
LightData defaultSun() {
    return {Light::Kind::Directional, {}, Vec3{0.4f, -0.8f, 0.45f}.normalized(), {1, 0.97f, 0.9f, 1}, 0.75f, 0};
}

// Whether a point light's sphere of reach meets the view's frustum (planes from the matrix rows).
bool reachesView(const LightData& light, const Mat4& viewProj) {
    for (int plane = 0; plane < 6; ++plane) {
        const int row = plane / 2;
        const float sign = plane % 2 ? -1.0f : 1.0f;
        float p[4];
        for (int c = 0; c < 4; ++c) p[c] = viewProj.at(3, c) + sign * viewProj.at(row, c);
        const float norm = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        const Vec3 at = light.position;
        if ((p[0] * at.x + p[1] * at.y + p[2] * at.z + p[3]) / norm < -light.range) return false;
    }
    return true;
}

}  // namespace

SceneRenderer::LitProgram::LitProgram(int pointLights)
    : program(linkProgram(kVertex, ("#version 330 core\n#define POINT_LIGHTS " + std::to_string(pointLights) +
                                    kLitFragment).c_str())) {
    viewProj = glGetUniformLocation(program, "uViewProj");
    sunCount = glGetUniformLocation(program, "uSunCount");
    sunDir = glGetUniformLocation(program, "uSunDir");
    sunColour = glGetUniformLocation(program, "uSunColour");
    pointPos = glGetUniformLocation(program, "uPointPos");
    pointColour = glGetUniformLocation(program, "uPointColour");
    pointRange = glGetUniformLocation(program, "uPointReach");
}

SceneRenderer::ShadeProgram::ShadeProgram()
    : program(linkProgram(kVertex, kShadeFragment)), viewProj(glGetUniformLocation(program, "uViewProj")) {}

SceneRenderer::SceneRenderer() : groundQuery_(makeQuery()) {
    for (size_t k = 0; k < meshes_.size(); ++k) {
        const auto kind = static_cast<MeshKind>(k);
        Mesh mesh = buildMesh(kind);
        MeshBuffers& b = meshes_[k];
        b.indexCount = static_cast<GLsizei>(mesh.indices.size());
        if (hasCoarseMesh(kind)) appendCoarse(mesh, buildMesh(kind, true), b);
        b.vao = makeVertexArray();
        b.vertices = makeBuffer();
        b.indices = makeBuffer();
        b.instances = makeBuffer();
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
        glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(float), mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint32_t), mesh.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, b.instances);
        // Model (4 columns), normal matrix (3 columns), colour: one vec4 attribute each.
        for (GLuint a = 0; a < 8; ++a) {
            glEnableVertexAttribArray(2 + a);
            glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                                  reinterpret_cast<void*>(a * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + a, 1);
        }
    }
    glBindVertexArray(0);
}

// The coarse mesh follows the fine one in the same buffers, its indices shifted past the fine vertices.
void SceneRenderer::appendCoarse(Mesh& mesh, const Mesh& coarse, MeshBuffers& b) {
    const auto shift = static_cast<uint32_t>(mesh.vertices.size() / 6);
    b.coarseFirstIndex = mesh.indices.size();
    b.coarseIndexCount = static_cast<GLsizei>(coarse.indices.size());
    mesh.vertices.insert(mesh.vertices.end(), coarse.vertices.begin(), coarse.vertices.end());
    for (uint32_t i : coarse.indices) mesh.indices.push_back(i + shift);
}

bool SceneRenderer::drawnCoarse(const ClipCorners& corners, Vec2 viewportPixels) {
    constexpr float kNearEye = 1e-3f;
    float low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    for (const auto& p : corners) {
        if (p[3] < kNearEye) return false;
        for (int axis = 0; axis < 2; ++axis) {
            low[axis] = std::min(low[axis], p[size_t(axis)] / p[3]);
            high[axis] = std::max(high[axis], p[size_t(axis)] / p[3]);
        }
    }
    const float across = std::max((high[0] - low[0]) * viewportPixels.x, (high[1] - low[1]) * viewportPixels.y) / 2;
    return across < kCoarseBelowPixels;
}

void SceneRenderer::clear(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.56f, 0.74f, 0.92f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    startRasterising();
}

void SceneRenderer::draw(const SceneFrame& frame, int width, int height, int coveredTop, int coveredBottom,
                         const std::vector<PixelRect>& clearedOver) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    const int shown = height - coveredTop - coveredBottom;
    if (!frame.camera || width <= 0 || shown <= 0) return;
    glEnable(GL_SCISSOR_TEST);
    leaveOut(clearedOver);
    glScissor(0, coveredBottom, width, shown);
    drawView(frame, viewProjection(*frame.camera, width, height), true);
    glDisable(GL_SCISSOR_TEST);
}

// The rectangles' depth goes to the nearest, so the depth test spares shading what would be
// drawn there only to be cleared over.
void SceneRenderer::leaveOut(const std::vector<PixelRect>& rects) {
    if (rects.empty()) return;
    glClearDepth(0);
    for (const PixelRect& r : rects) {
        glScissor(r.x, r.y, r.width, r.height);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glClearDepth(1);
}

Mat4 SceneRenderer::viewProjection(const CameraView& cam, int width, int height) {
    return Mat4::perspective(cam.fieldOfView, float(width) / float(height), cam.nearClip, cam.farClip) *
           Mat4::viewFromPose(cam.position, cam.rotation);
}

SceneRenderer::LitProgram& SceneRenderer::litProgram(int pointLights) {
    auto& p = lit_[static_cast<size_t>(pointLights)];
    if (!p) p = std::make_unique<LitProgram>(pointLights);
    return *p;
}

void SceneRenderer::useLights(const LitProgram& p, const std::vector<LightData>& lights) {
    std::vector<float> sunDir, sunColour, pointPos, pointColour, pointReach;
    for (const LightData& l : lights) {
        const float c[3] = {l.colour.r * l.intensity, l.colour.g * l.intensity, l.colour.b * l.intensity};
        if (l.kind == Light::Kind::Directional) {
            if (sunDir.size() == 3 * kMaxLights) continue;
            sunDir.insert(sunDir.end(), {l.direction.x, l.direction.y, l.direction.z});
            sunColour.insert(sunColour.end(), c, c + 3);
        } else {
            if (pointPos.size() == 3 * kMaxLights) continue;
            pointPos.insert(pointPos.end(), {l.position.x, l.position.y, l.position.z});
            pointColour.insert(pointColour.end(), c, c + 3);
            pointReach.push_back(1 / std::max(l.range, 0.01f));
        }
    }
    glUniform1i(p.sunCount, GLsizei(sunDir.size() / 3));
    glUniform3fv(p.sunDir, GLsizei(sunDir.size() / 3), sunDir.data());
    glUniform3fv(p.sunColour, GLsizei(sunColour.size() / 3), sunColour.data());
    glUniform3fv(p.pointPos, GLsizei(pointReach.size()), pointPos.data());
    glUniform3fv(p.pointColour, GLsizei(pointReach.size()), pointColour.data());
    glUniform1fv(p.pointRange, GLsizei(pointReach.size()), pointReach.data());
}

void SceneRenderer::drawFrom(const SceneFrame& frame, const Mat4& viewProj) { drawView(frame, viewProj, false); }

// With `inParts`, each finished part of the view (what stands, the ground) is sent to the
// rasteriser's threads at once. Each such part is a pass of theirs over every tile of the
// target, worth it for the whole window's view and dearer than it saves for a small one.
void SceneRenderer::drawView(const SceneFrame& frame, const Mat4& viewProj, bool inParts) {
    std::vector<LightData> lights;
    for (const LightData& l : frame.lights)
        if (l.kind == Light::Kind::Directional || reachesView(l, viewProj)) lights.push_back(l);
    if (frame.lights.empty()) lights.push_back(defaultSun());
    auto points = std::count_if(lights.begin(), lights.end(), [](const LightData& l) { return l.kind != Light::Kind::Directional; });
    const LitProgram& lit = litProgram(static_cast<int>(std::min<long>(points, kMaxLights)));
    glUseProgram(lit.program);
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, viewProj.m.data());
    useLights(lit, lights);

    // The engine's space is mirrored in the view, so outward faces arrive clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const View view{viewProj, {float(viewport[2]), float(viewport[3])}};
    for (size_t k = 0; k < meshes_.size(); ++k)
        if (static_cast<MeshKind>(k) != MeshKind::Disc) drawBatch(static_cast<MeshKind>(k), frame.batches[k], view);
    if (inParts) startRasterising();
    // The ground after what stands on it: the depth test then spares shading the ground they hide.
    if (inParts) {
        drawGround(frame, view, lights);
    } else {
        drawTerrains(frame, view, lights);
    }

    glUseProgram(shade_.program);
    glUniformMatrix4fv(shade_.viewProj, 1, GL_FALSE, viewProj.m.data());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    drawBatch(MeshKind::Disc, frame.batch(MeshKind::Disc), view);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// The ground goes to the rasteriser's threads at once when any of it showed in the last frame.
// Hidden (indoors, under a floor), it is cheap to rasterise and waits for the rest of the frame:
// a pass of its own over every tile would cost more than starting it early saves.
void SceneRenderer::drawGround(const SceneFrame& frame, const View& view, const std::vector<LightData>& lights) {
    GLint ready = 0;
    glGetQueryObjectiv(groundQuery_, GL_QUERY_RESULT_AVAILABLE, &ready);
    if (ready) {
        GLuint shown = 0;
        glGetQueryObjectuiv(groundQuery_, GL_QUERY_RESULT, &shown);
        groundShown_ = shown != 0;
    }
    glBeginQuery(GL_ANY_SAMPLES_PASSED, groundQuery_);
    drawTerrains(frame, view, lights);
    glEndQuery(GL_ANY_SAMPLES_PASSED);
    if (groundShown_) startRasterising();
}

// What is queued so far goes to the rasteriser's threads, which then fill it while this thread
// goes on sending the rest of the frame (a software rasteriser otherwise starts at the swap).
void SceneRenderer::startRasterising() { glFlush(); }

// The ground is lit by the first sun alone.
void SceneRenderer::drawTerrains(const SceneFrame& frame, const View& view, const std::vector<LightData>& lights) {
    auto sun = std::find_if(lights.begin(), lights.end(), [](const LightData& l) { return l.kind == Light::Kind::Directional; });
    const LightData& l = sun != lights.end() ? *sun : defaultSun();
    terrain_.draw(frame.terrains, frame.batch(MeshKind::Box), view.viewProj, view.pixels.y, l.direction,
                  Vec3{l.colour.r, l.colour.g, l.colour.b} * l.intensity);
}

// Only the instances the view can show go to the GPU: a software rasteriser shades every vertex
// of the others before it finds them outside. Small round things take their coarse mesh.
void SceneRenderer::drawBatch(MeshKind kind, const std::vector<Instance>& instances, const View& view) {
    MeshBuffers& b = meshes_[static_cast<size_t>(kind)];
    staging_.clear();
    coarseStaging_.clear();
    for (const Instance& i : instances) {
        const ClipCorners corners = clipCorners(view.viewProj * i.model);
        if (outOfView(corners)) continue;
        stage(b.coarseIndexCount && drawnCoarse(corners, view.pixels) ? coarseStaging_ : staging_, i);
    }
    glBindVertexArray(b.vao);
    drawInstances(b, staging_, b.indexCount, 0);
    drawInstances(b, coarseStaging_, b.coarseIndexCount, b.coarseFirstIndex);
}

void SceneRenderer::stage(std::vector<float>& out, const Instance& i) {
    out.insert(out.end(), i.model.m.begin(), i.model.m.end());
    out.insert(out.end(), i.normal.begin(), i.normal.end());
    out.insert(out.end(), {i.colour.r, i.colour.g, i.colour.b, i.colour.a});
}

void SceneRenderer::drawInstances(MeshBuffers& b, const std::vector<float>& staged, GLsizei indexCount,
                                  size_t firstIndex) {
    if (staged.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    glBufferData(GL_ARRAY_BUFFER, staged.size() * sizeof(float), staged.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(firstIndex * sizeof(uint32_t)),
                            static_cast<GLsizei>(staged.size() / kInstanceFloats));
    ++drawCalls_;
}

}  // namespace zb::desktop

#include "app/desktop/SceneRenderer.hpp"

#include <algorithm>

namespace zb::desktop {
namespace {

constexpr int kMaxLights = 8;
constexpr int kInstanceFloats = 16 + 12 + 4;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iN0;
layout(location = 7) in vec4 iN1;
layout(location = 8) in vec4 iN2;
layout(location = 9) in vec4 iColour;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec4 vColour;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iN0.xyz, iN1.xyz, iN2.xyz) * aNormal;
    vLocal = aPos;
    vColour = iColour;
    gl_Position = uViewProj * world;
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec4 vColour;
uniform int uLightCount;
uniform int uLightKind[8];
uniform vec3 uLightPos[8];
uniform vec3 uLightDir[8];
uniform vec3 uLightColour[8];
uniform float uLightRange[8];
uniform bool uShade;
out vec4 fragColour;
void main() {
    if (uShade) {
        // A soft dark disc where a thing meets the ground.
        float r = length(vLocal.xz) * 2.0;
        fragColour = vec4(0.0, 0.0, 0.0, vColour.a * (1.0 - smoothstep(0.55, 1.0, r)));
        return;
    }
    vec3 n = normalize(vNormal);
    // Sky above, earth below: a cheap hemisphere ambient.
    vec3 light = mix(vec3(0.28, 0.26, 0.24), vec3(0.42, 0.45, 0.52), n.y * 0.5 + 0.5);
    for (int i = 0; i < uLightCount; ++i) {
        if (uLightKind[i] == 0) {
            light += uLightColour[i] * max(dot(n, -uLightDir[i]), 0.0);
        } else {
            vec3 d = uLightPos[i] - vWorld;
            float dist = length(d);
            float fall = clamp(1.0 - dist / uLightRange[i], 0.0, 1.0);
            light += uLightColour[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
        }
    }
    fragColour = vec4(vColour.rgb * light, vColour.a);
}
)";

// With no light in the scene a low sun from behind the left shoulder keeps shapes readable.
LightData defaultSun() {
    return {Light::Kind::Directional, {}, Vec3{0.4f, -0.8f, 0.45f}.normalized(), {1, 0.97f, 0.9f, 1}, 0.75f, 0};
}

}  // namespace

SceneRenderer::SceneRenderer() : program_(linkProgram(kVertex, kFragment)) {
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    lightCount_ = glGetUniformLocation(program_, "uLightCount");
    lightKind_ = glGetUniformLocation(program_, "uLightKind");
    lightPos_ = glGetUniformLocation(program_, "uLightPos");
    lightDir_ = glGetUniformLocation(program_, "uLightDir");
    lightColour_ = glGetUniformLocation(program_, "uLightColour");
    lightRange_ = glGetUniformLocation(program_, "uLightRange");
    shade_ = glGetUniformLocation(program_, "uShade");
    for (size_t k = 0; k < meshes_.size(); ++k) {
        Mesh mesh = buildMesh(static_cast<MeshKind>(k));
        MeshBuffers& b = meshes_[k];
        b.vao = makeVertexArray();
        b.vertices = makeBuffer();
        b.indices = makeBuffer();
        b.instances = makeBuffer();
        b.indexCount = static_cast<GLsizei>(mesh.indices.size());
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

void SceneRenderer::draw(const SceneFrame& frame, int width, int height) {
    drawCalls_ = 0;
    glViewport(0, 0, width, height);
    glClearColor(0.56f, 0.74f, 0.92f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.camera || width <= 0 || height <= 0) return;
    const CameraView& cam = *frame.camera;
    drawFrom(frame, Mat4::perspective(cam.fieldOfView, float(width) / float(height), cam.nearClip, cam.farClip) *
                        Mat4::viewFromPose(cam.position, cam.rotation));
}

void SceneRenderer::drawFrom(const SceneFrame& frame, const Mat4& viewProj) {
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.m.data());
    std::vector<LightData> lights = frame.lights;
    if (lights.empty()) lights.push_back(defaultSun());
    int count = std::min<int>(kMaxLights, static_cast<int>(lights.size()));
    int kinds[kMaxLights] = {};
    float pos[kMaxLights * 3] = {}, dir[kMaxLights * 3] = {}, colour[kMaxLights * 3] = {}, range[kMaxLights] = {};
    for (int i = 0; i < count; ++i) {
        const LightData& l = lights[i];
        kinds[i] = l.kind == Light::Kind::Directional ? 0 : 1;
        float p[3] = {l.position.x, l.position.y, l.position.z}, d[3] = {l.direction.x, l.direction.y, l.direction.z};
        float c[3] = {l.colour.r * l.intensity, l.colour.g * l.intensity, l.colour.b * l.intensity};
        std::copy(p, p + 3, pos + 3 * i);
        std::copy(d, d + 3, dir + 3 * i);
        std::copy(c, c + 3, colour + 3 * i);
        range[i] = std::max(l.range, 0.01f);
    }
    glUniform1i(lightCount_, count);
    glUniform1iv(lightKind_, count, kinds);
    glUniform3fv(lightPos_, count, pos);
    glUniform3fv(lightDir_, count, dir);
    glUniform3fv(lightColour_, count, colour);
    glUniform1fv(lightRange_, count, range);

    // The engine's space is mirrored in the view, so outward faces arrive clockwise.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUniform1i(shade_, 0);
    for (size_t k = 0; k < meshes_.size(); ++k)
        if (static_cast<MeshKind>(k) != MeshKind::Disc) drawBatch(static_cast<MeshKind>(k), frame.batches[k]);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glUniform1i(shade_, 1);
    drawBatch(MeshKind::Disc, frame.batch(MeshKind::Disc));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void SceneRenderer::drawBatch(MeshKind kind, const std::vector<Instance>& instances) {
    if (instances.empty()) return;
    staging_.clear();
    staging_.reserve(instances.size() * kInstanceFloats);
    for (const Instance& i : instances) {
        staging_.insert(staging_.end(), i.model.m.begin(), i.model.m.end());
        staging_.insert(staging_.end(), i.normal.begin(), i.normal.end());
        staging_.insert(staging_.end(), {i.colour.r, i.colour.g, i.colour.b, i.colour.a});
    }
    MeshBuffers& b = meshes_[static_cast<size_t>(kind)];
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.instances);
    glBufferData(GL_ARRAY_BUFFER, staging_.size() * sizeof(float), staging_.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    ++drawCalls_;
}

}  // namespace zb::desktop

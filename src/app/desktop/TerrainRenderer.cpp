#include "app/desktop/TerrainRenderer.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"
#include "platform/terrain/TerrainData.hpp"

namespace zb::desktop {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aCell;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vCell;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = aNormal;
    vCell = aCell;
    gl_Position = uViewProj * world;
}
)";

// Each layer's colour, varied a little by a cheap noise of the ground position so that wide
// fields read as ground; the layers blend by the cell's weights, renormalised for drawing only.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vCell;
uniform sampler2D uWeights;
uniform vec3 uLayers[4];
uniform vec3 uSunDir;
uniform vec3 uSunColour;
out vec4 fragColour;
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = fract(sin(dot(i, vec2(12.9898, 78.233))) * 43758.5453);
    float b = fract(sin(dot(i + vec2(1, 0), vec2(12.9898, 78.233))) * 43758.5453);
    float c = fract(sin(dot(i + vec2(0, 1), vec2(12.9898, 78.233))) * 43758.5453);
    float d = fract(sin(dot(i + vec2(1, 1), vec2(12.9898, 78.233))) * 43758.5453);
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
void main() {
    vec4 w = texture(uWeights, vCell);
    float sum = max(w.r + w.g + w.b + w.a, 1e-3);
    float grain = noise(vWorld.xz * 0.7) * 0.6 + noise(vWorld.xz * 3.1) * 0.4;
    vec3 ground = (w.r * uLayers[0] * (0.85 + 0.3 * grain) + w.g * uLayers[1] * (0.96 + 0.06 * grain) +
                   w.b * uLayers[2] * (0.9 + 0.2 * grain) + w.a * uLayers[3] * (0.8 + 0.4 * grain)) / sum;
    vec3 n = normalize(vNormal);
    vec3 light = mix(vec3(0.28, 0.26, 0.24), vec3(0.42, 0.45, 0.52), n.y * 0.5 + 0.5);
    light += uSunColour * max(dot(n, -uSunDir), 0.0);
    fragColour = vec4(ground * light, 1.0);
}
)";

constexpr int kVertexFloats = 8;  // position, normal, cell coordinate

Vec3 cornerNormal(const TerrainData& d, int x, int z) {
    const int x0 = std::max(x - 1, 0), x1 = std::min(x + 1, d.cellsX());
    const int z0 = std::max(z - 1, 0), z1 = std::min(z + 1, d.cellsZ());
    const float s = d.cellSize();
    return Vec3{-(d.height(x1, z) - d.height(x0, z)) / ((x1 - x0) * s), 1,
                -(d.height(x, z1) - d.height(x, z0)) / ((z1 - z0) * s)}
        .normalized();
}

}  // namespace

TerrainRenderer::TerrainRenderer() : program_(linkProgram(kVertex, kFragment)) {
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    model_ = glGetUniformLocation(program_, "uModel");
    sunDir_ = glGetUniformLocation(program_, "uSunDir");
    sunColour_ = glGetUniformLocation(program_, "uSunColour");
    layers_ = glGetUniformLocation(program_, "uLayers");
    weightMap_ = glGetUniformLocation(program_, "uWeights");
}

void TerrainRenderer::uploadMesh(Gpu& gpu, const TerrainData& d) {
    std::vector<float> vertices;
    vertices.reserve(size_t(d.cellsX() + 1) * (d.cellsZ() + 1) * kVertexFloats);
    for (int z = 0; z <= d.cellsZ(); ++z)
        for (int x = 0; x <= d.cellsX(); ++x) {
            const Vec3 n = cornerNormal(d, x, z);
            vertices.insert(vertices.end(), {x * d.cellSize(), d.height(x, z), z * d.cellSize(), n.x, n.y, n.z,
                                             float(x) / d.cellsX(), float(z) / d.cellsZ()});
        }
    // The same two triangles per cell as the physics: split from (x + 1, z) to (x, z + 1).
    std::vector<uint32_t> indices;
    const uint32_t row = d.cellsX() + 1;
    for (int z = 0; z < d.cellsZ(); ++z)
        for (int x = 0; x < d.cellsX(); ++x) {
            const uint32_t a = z * row + x, b = a + 1, c = a + row, e = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, e});
        }
    if (!gpu.vao) {
        gpu.vao = makeVertexArray();
        gpu.vertices = makeBuffer();
        gpu.indices = makeBuffer();
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(float), vertices.data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, kVertexFloats * sizeof(float),
                              reinterpret_cast<void*>(a * 3 * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.heightRevision = d.heightRevision();
}

// Cell centres sit at texel centres, so the blend between neighbouring cells is linear.
void TerrainRenderer::uploadWeights(Gpu& gpu, const TerrainData& d) {
    std::vector<unsigned char> texels(size_t(d.cellsX()) * d.cellsZ() * 4, 0);
    const int layers = std::min(d.layerCount(), 4);
    for (int z = 0; z < d.cellsZ(); ++z)
        for (int x = 0; x < d.cellsX(); ++x)
            for (int l = 0; l < layers; ++l)
                texels[(size_t(z) * d.cellsX() + x) * 4 + l] =
                    static_cast<unsigned char>(std::clamp(d.weight(x, z, l), 0.0f, 1.0f) * 255 + 0.5f);
    if (!gpu.weights) gpu.weights = makeTexture();
    glBindTexture(GL_TEXTURE_2D, gpu.weights);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, d.cellsX(), d.cellsZ(), 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.weightRevision = d.weightRevision();
}

void TerrainRenderer::draw(const std::vector<TerrainView>& terrains, const Mat4& viewProj, Vec3 sunDirection,
                           Vec3 sunColour) {
    drawCalls_ = 0;
    for (auto& [data, gpu] : gpu_) gpu.seen = false;
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.m.data());
    glUniform3f(sunDir_, sunDirection.x, sunDirection.y, sunDirection.z);
    glUniform3f(sunColour_, sunColour.x, sunColour.y, sunColour.z);
    glUniform1i(weightMap_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const TerrainView& terrain : terrains) {
        const TerrainData& d = *terrain.data;
        Gpu& gpu = gpu_[&d];
        gpu.seen = true;
        if (gpu.heightRevision != terrain.heightRevision) uploadMesh(gpu, d);
        if (gpu.weightRevision != terrain.weightRevision) uploadWeights(gpu, d);
        float layers[12];
        for (int l = 0; l < 4; ++l) {
            const Colour& c = terrain.layerColours[l];
            layers[3 * l] = c.r, layers[3 * l + 1] = c.g, layers[3 * l + 2] = c.b;
        }
        glUniform3fv(layers_, 4, layers);
        const Mat4 model = Mat4::translation(terrain.position);
        glUniformMatrix4fv(model_, 1, GL_FALSE, model.m.data());
        glBindTexture(GL_TEXTURE_2D, gpu.weights);
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
    }
    std::erase_if(gpu_, [](const auto& entry) { return !entry.second.seen; });
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
}

}  // namespace zb::desktop

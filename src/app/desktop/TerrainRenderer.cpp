#include "app/desktop/TerrainRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/desktop/TerrainMesh.hpp"
#include "app/desktop/TerrainTexels.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/terrain/TerrainData.hpp"

namespace zb::desktop {
namespace {

constexpr int kLeastViewPixels = 320 * 240;
constexpr double kWorthHiding = 0.25;  // of the ground's triangles in view
constexpr int kIdleViews = 15;

// Light per vertex, as for the rest of the scene: the ground's slopes are gentle and its cells small.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aCell;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
out vec2 vGround;
out vec3 vLight;
out vec2 vCell;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vGround = world.xz;
    vec3 n = normalize(aNormal);
    vLight = mix(vec3(0.28, 0.26, 0.24), vec3(0.42, 0.45, 0.52), n.y * 0.5 + 0.5) + uSunColour * max(dot(n, -uSunDir), 0.0);
    vCell = aCell;
    gl_Position = uViewProj * world;
}
)";

// Each layer's colour, varied a little by a cheap noise of the ground position so that wide
// fields read as ground; the layers blend by the cell's weights, renormalised for drawing only.
// A layer's colour at a grain g is its base plus g times its grain colour (see layerShades), so
// the blend is two matrix products. Ground that samples one weight texel only takes the blend
// itself as uniforms (PLAIN_WEIGHTS) and fetches nothing.
const char* kFragment = R"(
in vec2 vGround;
in vec3 vLight;
#ifdef PLAIN_WEIGHTS
uniform vec3 uPlainBase;
uniform vec3 uPlainGrain;
#else
in vec2 vCell;
uniform sampler2D uWeights;
uniform mat4x3 uBase;
uniform mat4x3 uGrain;
#endif
out vec4 fragColour;
// A hash of arithmetic alone: a software rasteriser works sines out as long polynomials.
float hash(vec2 p) {
    vec3 p3 = fract(p.xyx * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
    float grain = noise(vGround * 0.7) * 0.6 + noise(vGround * 3.1) * 0.4;
#ifdef PLAIN_WEIGHTS
    vec3 ground = uPlainBase + uPlainGrain * grain;
#else
    vec4 w = texture(uWeights, vCell);
    vec3 ground = (uBase * w + (uGrain * w) * grain) / max(w.r + w.g + w.b + w.a, 1e-3);
#endif
    fragColour = vec4(ground * vLight, 1.0);
}
)";

constexpr int kVertexFloats = TerrainMesh::kVertexFloats;

// Where the eye is nearest to a chunk's box, as clip-space depth, or nothing when the box lies
// wholly beyond one side of the view.
std::optional<float> nearestDepth(const Mat4& clip, Vec3 low, Vec3 high) {
    int outside[6] = {};
    float nearest = INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 p{corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z};
        float c[4];
        for (int r = 0; r < 4; ++r) c[r] = clip.at(r, 0) * p.x + clip.at(r, 1) * p.y + clip.at(r, 2) * p.z + clip.at(r, 3);
        for (int axis = 0; axis < 3; ++axis) {
            outside[2 * axis] += c[axis] < -c[3];
            outside[2 * axis + 1] += c[axis] > c[3];
        }
        nearest = std::min(nearest, std::max(c[3], 0.0f));
    }
    for (int plane : outside)
        if (plane == 8) return std::nullopt;
    return nearest;
}

// How many pixels a unit of height at clip depth 1 spans in the viewport: the length of the
// clip matrix's vertical row (the focal scale of a perspective, 2 / height of an orthographic
// view), times half the viewport's height.
float pixelsPerUnit(const Mat4& clip, float viewportHeight) {
    const float row =
        std::sqrt(clip.at(1, 0) * clip.at(1, 0) + clip.at(1, 1) * clip.at(1, 1) + clip.at(1, 2) * clip.at(1, 2));
    return row * viewportHeight / 2;
}

// The coarsest detail whose largest height error stays within a few pixels at that depth.
size_t detailFor(const TerrainMesh::Chunk& chunk, float depth, float pixelsPerUnit) {
    constexpr float kPixels = 4;
    size_t d = 0;
    while (d + 1 < chunk.details.size() && chunk.details[d + 1].error * pixelsPerUnit <= kPixels * depth) ++d;
    return d;
}

}  // namespace

TerrainRenderer::GroundProgram::GroundProgram(bool plainWeights)
    : program(linkProgram(kVertex, (std::string("#version 330 core\n") +
                                    (plainWeights ? "#define PLAIN_WEIGHTS\n" : "") + kFragment).c_str())) {
    viewProj = glGetUniformLocation(program, "uViewProj");
    model = glGetUniformLocation(program, "uModel");
    sunDir = glGetUniformLocation(program, "uSunDir");
    sunColour = glGetUniformLocation(program, "uSunColour");
    base = glGetUniformLocation(program, plainWeights ? "uPlainBase" : "uBase");
    grain = glGetUniformLocation(program, plainWeights ? "uPlainGrain" : "uGrain");
    if (plainWeights) return;
    const GLint weights = glGetUniformLocation(program, "uWeights");
    glUseProgram(program);
    glUniform1i(weights, 0);  // the weight map's texture unit, for good
}

TerrainRenderer::TerrainRenderer() : sampled_(false), plain_(true) {}

// Which triangles are plain depends on the weights, so a change of either rebuilds both.
void TerrainRenderer::upload(Gpu& gpu, const TerrainData& d) {
    const TerrainTexels texels(d);
    uploadMesh(gpu, TerrainMesh(d, &texels));
    uploadWeights(gpu, texels, d.cellsX(), d.cellsZ());
    gpu.heightRevision = d.heightRevision();
    gpu.weightRevision = d.weightRevision();
}

void TerrainRenderer::uploadMesh(Gpu& gpu, const TerrainMesh& mesh) {
    if (!gpu.vao) {
        gpu.vao = makeVertexArray();
        gpu.vertices = makeBuffer();
        gpu.indices = makeBuffer();
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, mesh.vertices().size() * sizeof(float), mesh.vertices().data(), GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, kVertexFloats * sizeof(float),
                              reinterpret_cast<void*>(a * 3 * sizeof(float)));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices().size() * sizeof(uint32_t), mesh.indices().data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.chunks = mesh.chunks();
}

// Cell centres sit at texel centres, so the blend between neighbouring cells is linear.
void TerrainRenderer::uploadWeights(Gpu& gpu, const TerrainTexels& texels, int width, int height) {
    if (!gpu.weights) gpu.weights = makeTexture();
    glBindTexture(GL_TEXTURE_2D, gpu.weights);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.bytes().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TerrainRenderer::draw(const std::vector<TerrainView>& terrains, const std::vector<Instance>& boxes,
                           const Mat4& viewProj, float viewportHeight, Vec3 sunDirection, Vec3 sunColour) {
    drawCalls_ = 0;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    static const std::vector<Instance> noBoxes;
    const bool looking = lookForHidden(viewport[2], viewport[3]);
    occlusion_.build(looking ? boxes : noBoxes, viewProj, viewport[2], viewport[3]);
    trianglesInView_ = trianglesKept_ = 0;
    for (auto& [data, gpu] : gpu_) gpu.seen = false;
    for (const GroundProgram* p : {&sampled_, &plain_}) {
        glUseProgram(p->program);
        glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, viewProj.m.data());
        glUniform3f(p->sunDir, sunDirection.x, sunDirection.y, sunDirection.z);
        glUniform3f(p->sunColour, sunColour.x, sunColour.y, sunColour.z);
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const TerrainView& terrain : terrains) {
        const TerrainData& d = *terrain.data;
        Gpu& gpu = gpu_[&d];
        gpu.seen = true;
        if (gpu.heightRevision != terrain.heightRevision || gpu.weightRevision != terrain.weightRevision)
            upload(gpu, d);
        const Mat4 model = Mat4::translation(terrain.position);
        useTerrain(terrain, model);
        glBindTexture(GL_TEXTURE_2D, gpu.weights);
        glBindVertexArray(gpu.vao);
        drawChunks(gpu, d, viewProj * model, viewportHeight);
    }
    std::erase_if(gpu_, [](const auto& entry) { return !entry.second.seen; });
    glBindVertexArray(0);
    glEnable(GL_CULL_FACE);
    if (looking && trianglesKept_ > trianglesInView_ * (1 - kWorthHiding)) idleViews_ = kIdleViews;
}

// A small view has little ground to rasterise, less than looking at every box costs; so has a
// view whose boxes hide little of it. After such a view, the next few go without looking.
bool TerrainRenderer::lookForHidden(int width, int height) {
    if (width * height < kLeastViewPixels) return false;
    if (idleViews_ == 0) return true;
    --idleViews_;
    return false;
}

// How much each layer's colour varies with the grain: grass a little, sand and earth more.
TerrainRenderer::LayerShades TerrainRenderer::layerShades(const std::array<Colour, 4>& colours) {
    constexpr float kBase[4] = {0.85f, 0.96f, 0.9f, 0.8f}, kGrain[4] = {0.3f, 0.06f, 0.2f, 0.4f};
    LayerShades shades{};
    for (size_t l = 0; l < 4; ++l) {
        const float c[3] = {colours[l].r, colours[l].g, colours[l].b};
        for (size_t k = 0; k < 3; ++k) {
            shades.base[3 * l + k] = c[k] * kBase[l];
            shades.grain[3 * l + k] = c[k] * kGrain[l];
        }
    }
    return shades;
}

void TerrainRenderer::useTerrain(const TerrainView& terrain, const Mat4& model) {
    shades_ = layerShades(terrain.layerColours);
    glUseProgram(sampled_.program);
    glUniformMatrix4x3fv(sampled_.base, 1, GL_FALSE, shades_.base.data());
    glUniformMatrix4x3fv(sampled_.grain, 1, GL_FALSE, shades_.grain.data());
    for (const GroundProgram* p : {&sampled_, &plain_}) {
        glUseProgram(p->program);
        glUniformMatrix4fv(p->model, 1, GL_FALSE, model.m.data());
    }
}

// The blend of one weight texel, renormalised, as the sampling program works it out per pixel.
void TerrainRenderer::usePlainTexel(const TerrainTexels::Texel& texel) {
    const float w[4] = {texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f, texel[3] / 255.0f};
    const float sum = std::max(w[0] + w[1] + w[2] + w[3], 1e-3f);
    float base[3] = {}, grain[3] = {};
    for (size_t l = 0; l < 4; ++l)
        for (size_t k = 0; k < 3; ++k) {
            base[k] += w[l] * shades_.base[3 * l + k] / sum;
            grain[k] += w[l] * shades_.grain[3 * l + k] / sum;
        }
    glUniform3fv(plain_.base, 1, base);
    glUniform3fv(plain_.grain, 1, grain);
}

// The chunks seen go in as few calls as can be, since each call costs a software rasteriser a
// round of state checks: one for what samples the weights, one per plain weight value.
void TerrainRenderer::drawChunks(const Gpu& gpu, const TerrainData& data, const Mat4& clip, float viewportHeight) {
    chooseDetails(gpu, clip, viewportHeight);
    sampledRun_.clear();
    for (ChunkRun& run : plainRuns_) run.clear();
    for (size_t k = 0; k < gpu.chunks.size(); ++k)
        if (detailShown_[k] >= 0) {
            queueChunk(gpu, data, clip, k);
            trianglesInView_ += gpu.chunks[k].details[size_t(detailShown_[k])].surfaceIndexCount / 3;
        }
    trianglesKept_ += sampledRun_.indices / 3;
    for (const ChunkRun& run : plainRuns_) trianglesKept_ += run.indices / 3;
    const std::optional<TerrainOcclusion::Pixels> shown = occlusion_.shownPixels();
    if (!shown) return;  // all it would draw is hidden
    const Scissor outer = narrowScissor(*shown);
    glUseProgram(sampled_.program);
    drawRun(sampledRun_);
    glUseProgram(plain_.program);
    for (const ChunkRun& run : plainRuns_) {
        if (run.counts.empty()) continue;
        usePlainTexel(run.texel);
        drawRun(run);
    }
    outer.restore();
}

// The rasteriser then leaves alone the tiles where all the ground is hidden, even the hidden part
// of a triangle that shows elsewhere.
TerrainRenderer::Scissor TerrainRenderer::narrowScissor(const TerrainOcclusion::Pixels& shown) {
    Scissor outer;
    outer.enabled = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, outer.box.data());
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    int x0 = viewport[0] + shown.x, y0 = viewport[1] + shown.y, x1 = x0 + shown.width, y1 = y0 + shown.height;
    if (outer.enabled) {
        x0 = std::max(x0, outer.box[0]), y0 = std::max(y0, outer.box[1]);
        x1 = std::min(x1, outer.box[0] + outer.box[2]), y1 = std::min(y1, outer.box[1] + outer.box[3]);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    return outer;
}

void TerrainRenderer::Scissor::restore() const {
    glScissor(box[0], box[1], box[2], box[3]);
    if (!enabled) glDisable(GL_SCISSOR_TEST);
}

void TerrainRenderer::chooseDetails(const Gpu& gpu, const Mat4& clip, float viewportHeight) {
    const float scale = pixelsPerUnit(clip, viewportHeight);
    detailShown_.assign(gpu.chunks.size(), -1);
    for (size_t k = 0; k < gpu.chunks.size(); ++k)
        if (const std::optional<float> depth = nearestDepth(clip, gpu.chunks[k].low, gpu.chunks[k].high))
            detailShown_[k] = static_cast<int>(detailFor(gpu.chunks[k], *depth, scale));
}

// A chunk's surface, and its skirt only where the chunk beside it is in view and a gap can open
// between the two; of a chunk the boxes partly hide, its quads they do not. A chunk they wholly
// hide, skirt and all, still counts as in view for its neighbours' skirts, so that they are
// drawn as they would be without boxes.
void TerrainRenderer::queueChunk(const Gpu& gpu, const TerrainData& data, const Mat4& clip, size_t k) {
    const TerrainMesh::Chunk& chunk = gpu.chunks[k];
    const auto detail = static_cast<size_t>(detailShown_[k]);
    const TerrainMesh::Range& r = chunk.details[detail];
    std::array<TerrainOcclusion::Clip, 8> bounds;
    for (int c = 0; c < 8; ++c)
        bounds[c] = TerrainOcclusion::project(clip, c & 1 ? chunk.high.x : chunk.low.x, c & 2 ? chunk.high.y : chunk.low.y,
                                              c & 4 ? chunk.high.z : chunk.low.z);
    const TerrainOcclusion::Cover cover = occlusion_.cover(bounds);
    if (cover == TerrainOcclusion::Cover::Hidden) return;
    if (cover == TerrainOcclusion::Cover::Partly) {
        queueUnhiddenQuads(data, clip, chunk, detail);
    } else {
        occlusion_.show(bounds);
        if (r.plainIndexCount) plainRun(r.plainTexel).add(r.firstIndex, r.plainIndexCount);
        sampledRun_.add(r.firstIndex + r.plainIndexCount, r.surfaceIndexCount - r.plainIndexCount);
    }
    for (size_t edge = 0; edge < 4; ++edge) {
        const int n = chunk.neighbours[edge];
        if (n >= 0 && detailShown_[size_t(n)] >= 0 &&
            TerrainMesh::gapBetween(chunk, detail, edge, gpu.chunks[size_t(n)], size_t(detailShown_[size_t(n)])))
            queueUnhiddenSkirt(data, clip, chunk, detail, edge);
    }
}

void TerrainRenderer::queueUnhiddenQuads(const TerrainData& data, const Mat4& clip, const TerrainMesh::Chunk& chunk,
                                         size_t detail) {
    const TerrainMesh::Range& r = chunk.details[detail];
    const int step = TerrainMesh::kSteps[detail];
    const std::vector<int> xs = TerrainMesh::gridLines(chunk.x0, chunk.x1, step), zs = TerrainMesh::gridLines(chunk.z0, chunk.z1, step);
    corners_.clear();
    for (int z : zs)
        for (int x : xs) corners_.push_back(TerrainOcclusion::project(clip, x * data.cellSize(), data.height(x, z), z * data.cellSize()));
    const size_t row = xs.size(), plainQuads = r.plainIndexCount / 6;
    ChunkRun* plain = r.plainIndexCount ? &plainRun(r.plainTexel) : nullptr;
    for (size_t q = 0; q < r.quads.size(); ++q) {
        const size_t i = r.quads[q] % (row - 1), j = r.quads[q] / (row - 1), at = j * row + i;
        // Split as TerrainMesh splits it, from its (x + 1, z) corner to its (x, z + 1) one.
        const auto &a = corners_[at], &b = corners_[at + 1], &c = corners_[at + row], &e = corners_[at + row + 1];
        ChunkRun& run = q < plainQuads ? *plain : sampledRun_;
        if (!occlusion_.cull(a, c, b)) run.add(r.firstIndex + uint32_t(6 * q), 3);
        if (!occlusion_.cull(b, c, e)) run.add(r.firstIndex + uint32_t(6 * q + 3), 3);
    }
}

// Its triangles as TerrainMesh lays them: a quad a segment of the edge, from its first end on.
void TerrainRenderer::queueUnhiddenSkirt(const TerrainData& data, const Mat4& clip, const TerrainMesh::Chunk& chunk,
                                         size_t detail, size_t edge) {
    const TerrainMesh::Span& span = chunk.details[detail].skirts[edge];
    const int step = TerrainMesh::kSteps[detail];
    const bool alongX = edge == TerrainMesh::kSouth || edge == TerrainMesh::kNorth;
    const std::vector<int> along =
        alongX ? TerrainMesh::gridLines(chunk.x0, chunk.x1, step) : TerrainMesh::gridLines(chunk.z0, chunk.z1, step);
    const int at = std::array{chunk.z0, chunk.z1, chunk.x0, chunk.x1}[edge];
    auto point = [&](int v, float drop) {
        const int x = alongX ? v : at, z = alongX ? at : v;
        return TerrainOcclusion::project(clip, x * data.cellSize(), data.height(x, z) - drop, z * data.cellSize());
    };
    for (size_t k = 1; k < along.size(); ++k) {
        const TerrainOcclusion::Clip lastTop = point(along[k - 1], 0), lastFoot = point(along[k - 1], chunk.skirtDepth),
                                     top = point(along[k], 0), foot = point(along[k], chunk.skirtDepth);
        const uint32_t first = span.firstIndex + uint32_t(6 * (k - 1));
        if (!occlusion_.cull(lastTop, lastFoot, top)) sampledRun_.add(first, 3);
        if (!occlusion_.cull(top, lastFoot, foot)) sampledRun_.add(first + 3, 3);
    }
}

TerrainRenderer::ChunkRun& TerrainRenderer::plainRun(const TerrainTexels::Texel& texel) {
    for (ChunkRun& run : plainRuns_)
        if (run.texel == texel) return run;
    return plainRuns_.emplace_back(ChunkRun{texel, {}, {}});
}

void TerrainRenderer::drawRun(const ChunkRun& run) {
    if (run.counts.empty()) return;
    glMultiDrawElements(GL_TRIANGLES, run.counts.data(), GL_UNSIGNED_INT, run.offsets.data(), GLsizei(run.counts.size()));
    ++drawCalls_;
}

}  // namespace zb::desktop

#include "platform/terrain/TerrainData.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/GridWalk.hpp"
#include "platform/math/Vec2.hpp"

namespace zb {

namespace {

constexpr float kNoHit = INFINITY;

// How far along a ray it comes down through one of a cell's triangles, taken as a plane, or
// kNoHit: everything in metres from the cell's low corner, `c` a corner of the triangle, the plane
// rising by `slope` x and z a metre. The first triangle holds the points whose shares across the
// cell sum to at most 1, the second those summing to at least 1, a rounding's width either way.
[[gnu::always_inline]] inline float facetDistance(Vec3 o, Vec3 d, Vec3 c, Vec2 slope, float perCell, bool second,
                                                  float maxDistance) {
    constexpr float kEdge = 1e-6f;
    const float down = d.y - d.x * slope.x - d.z * slope.y;  // the ray against the plane's upward normal
    if (!(down < 0)) return kNoHit;
    const float t = (c.y + (o.x - c.x) * slope.x + (o.z - c.z) * slope.y - o.y) / down;
    if (!(t >= 0 && t <= maxDistance)) return kNoHit;
    const float u = (o.x + d.x * t) * perCell, v = (o.z + d.z * t) * perCell;
    if (u < -kEdge || v < -kEdge || u > 1 + kEdge || v > 1 + kEdge) return kNoHit;
    if (second ? u + v < 1 - kEdge : u + v > 1 + kEdge) return kNoHit;
    return t;
}

}  // namespace

TerrainData::TerrainData(int cellsX, int cellsZ, float cellSize, int layers)
    : cellsX_(std::max(cellsX, 1)),
      cellsZ_(std::max(cellsZ, 1)),
      cellSize_(cellSize > 0 ? cellSize : 1),
      perCell_(1 / cellSize_),
      layers_(std::max(layers, 1)),
      heights_(static_cast<size_t>(cellsX_ + 1) * (cellsZ_ + 1), 0.0f),
      weights_(static_cast<size_t>(cellsX_) * cellsZ_ * layers_, 0.0f) {
    // Bare ground is all of the first layer.
    for (size_t i = 0; i < weights_.size(); i += layers_) weights_[i] = 1;
}

Vec3 TerrainData::size() const { return {cellsX_ * cellSize_, highest(), cellsZ_ * cellSize_}; }

void TerrainData::setHeight(int x, int z, float h) {
    if (x < 0 || z < 0 || x > cellsX_ || z > cellsZ_) return;
    heights_[index(x, z)] = h;
    ++heightRevision_;
}

float TerrainData::lowest() const {
    findExtent();
    return lowest_;
}

float TerrainData::highest() const {
    findExtent();
    return highest_;
}

void TerrainData::findExtent() const {
    if (extentRevision_ == heightRevision_) return;
    lowest_ = highest_ = heights_.front();
    for (float h : heights_) {
        if (h < lowest_) lowest_ = h;
        if (highest_ < h) highest_ = h;
    }
    extentRevision_ = heightRevision_;
}

float TerrainData::heightAt(float x, float z) const {
    const float gx = std::clamp(x / cellSize_, 0.0f, static_cast<float>(cellsX_));
    const float gz = std::clamp(z / cellSize_, 0.0f, static_cast<float>(cellsZ_));
    const int cx = std::min(static_cast<int>(gx), cellsX_ - 1), cz = std::min(static_cast<int>(gz), cellsZ_ - 1);
    const float u = gx - cx, v = gz - cz;
    const float h00 = height(cx, cz), h10 = height(cx + 1, cz), h01 = height(cx, cz + 1), h11 = height(cx + 1, cz + 1);
    if (u + v <= 1) return h00 + u * (h10 - h00) + v * (h01 - h00);
    return h11 + (1 - u) * (h01 - h11) + (1 - v) * (h10 - h11);
}

LayerWeights TerrainData::layerWeights(int originX, int originY, int width, int height) const {
    LayerWeights block{std::max(width, 0), std::max(height, 0), layers_, {}};
    block.weights.assign(static_cast<size_t>(block.width) * block.height * layers_, 0.0f);
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x) {
            const int cx = originX + x, cz = originY + y;
            if (cx < 0 || cz < 0 || cx >= cellsX_ || cz >= cellsZ_) continue;
            for (int l = 0; l < layers_; ++l) block.at(x, y, l) = weight(cx, cz, l);
        }
    return block;
}

void TerrainData::setLayerWeights(int originX, int originY, const LayerWeights& block) {
    const int layers = std::min(block.layers, layers_);
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x) {
            const int cx = originX + x, cz = originY + y;
            if (cx < 0 || cz < 0 || cx >= cellsX_ || cz >= cellsZ_) continue;
            for (int l = 0; l < layers; ++l)
                weights_[(static_cast<size_t>(cz) * cellsX_ + cx) * layers_ + l] = block.at(x, y, l);
        }
    ++weightRevision_;
}

// The cell's two triangles: the first from its corner (x, z) up to the diagonal, the second from
// the diagonal to its far corner; the nearer hit wins, the first on a tie.
std::optional<TerrainData::Hit> TerrainData::rayCell(int x, int z, Vec3 o, Vec3 d, float maxDistance) const {
    const float s = cellSize_, perCell = perCell_;
    const float* low = &heights_[index(x, z)];
    const float* high = low + (cellsX_ + 1);
    const float h00 = low[0], h10 = low[1], h01 = high[0], h11 = high[1];
    const Vec3 from{o.x - x * s, o.y, o.z - z * s};
    const Vec2 first{(h10 - h00) * perCell, (h01 - h00) * perCell}, second{(h11 - h01) * perCell, (h11 - h10) * perCell};
    // A ray whose shadow keeps clear of the diagonal (a wheel's, as a rule) meets only the triangle
    // on its side: its shares across the cell sum to less than 1 at both ends, or more.
    constexpr float kClear = 1e-4f;
    const float near = (from.x + from.z) * perCell, far = near + (d.x + d.z) * maxDistance * perCell;
    const bool firstOnly = near < 1 - kClear && far < 1 - kClear, secondOnly = near > 1 + kClear && far > 1 + kClear;
    const float a = secondOnly ? kNoHit : facetDistance(from, d, {0, h00, 0}, first, perCell, false, maxDistance);
    const float b = firstOnly ? kNoHit : facetDistance(from, d, {s, h11, s}, second, perCell, true, maxDistance);
    if (a == kNoHit && b == kNoHit) return std::nullopt;
    const Vec2 slope = a <= b ? first : second;
    return Hit{std::min(a, b), Vec3{-slope.x, 1, -slope.y}.normalized()};
}

// Walks the cells that the ray's shadow on the ground crosses, nearest first.
std::optional<TerrainData::Hit> TerrainData::raycast(Vec3 o, Vec3 d, float maxDistance) const {
    std::optional<Hit> hit;
    walkGrid(o.x / cellSize_, o.z / cellSize_, d.x / cellSize_, d.z / cellSize_, cellsX_, cellsZ_, maxDistance,
             [&](int x, int z) {
                 hit = rayCell(x, z, o, d, maxDistance);
                 return hit ? -1.0f : maxDistance;
             });
    return hit;
}

}  // namespace zb

#include "platform/terrain/TerrainData.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/GridWalk.hpp"

namespace zb {

namespace {

// Möller and Trumbore's test against one triangle, counted only from its upper side.
std::optional<TerrainData::Hit> rayTriangle(Vec3 o, Vec3 d, Vec3 a, Vec3 b, Vec3 c, float maxDistance) {
    const Vec3 e1 = b - a, e2 = c - a;
    Vec3 normal = e1.cross(e2);
    if (normal.y < 0) normal = -normal;
    if (d.dot(normal) >= 0) return std::nullopt;
    const Vec3 p = d.cross(e2);
    const float det = e1.dot(p);
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    const float inv = 1 / det;
    const Vec3 s = o - a;
    const float u = s.dot(p) * inv;
    if (u < -1e-6f || u > 1 + 1e-6f) return std::nullopt;
    const Vec3 q = s.cross(e1);
    const float v = d.dot(q) * inv;
    if (v < -1e-6f || u + v > 1 + 1e-6f) return std::nullopt;
    const float t = e2.dot(q) * inv;
    if (t < 0 || t > maxDistance) return std::nullopt;
    return TerrainData::Hit{t, normal.normalized()};
}


}  // namespace

TerrainData::TerrainData(int cellsX, int cellsZ, float cellSize, int layers)
    : cellsX_(std::max(cellsX, 1)),
      cellsZ_(std::max(cellsZ, 1)),
      cellSize_(cellSize > 0 ? cellSize : 1),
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

float TerrainData::lowest() const { return *std::min_element(heights_.begin(), heights_.end()); }
float TerrainData::highest() const { return *std::max_element(heights_.begin(), heights_.end()); }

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

std::optional<TerrainData::Hit> TerrainData::rayCell(int x, int z, Vec3 o, Vec3 d, float maxDistance) const {
    auto corner = [&](int i, int k) { return Vec3{i * cellSize_, height(i, k), k * cellSize_}; };
    const Vec3 p00 = corner(x, z), p10 = corner(x + 1, z), p01 = corner(x, z + 1), p11 = corner(x + 1, z + 1);
    auto a = rayTriangle(o, d, p00, p01, p10, maxDistance);
    auto b = rayTriangle(o, d, p10, p01, p11, maxDistance);
    if (a && b) return a->distance <= b->distance ? a : b;
    return a ? a : b;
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

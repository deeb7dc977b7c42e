#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Vec3.hpp"

namespace zb {

// A block of the layer-weight map: width × height cells, `layers` weights per cell.
struct LayerWeights {
    int width = 0, height = 0, layers = 0;
    std::vector<float> weights;  // cell (x, y), layer l at (y * width + x) * layers + l
    float& at(int x, int y, int layer) { return weights[(static_cast<size_t>(y) * width + x) * layers + layer]; }
    float at(int x, int y, int layer) const { return weights[(static_cast<size_t>(y) * width + x) * layers + layer]; }
};

// Ground as a grid of square cells in the terrain's own frame, its corner at the origin: X across,
// Z along, heights in Y at the (cellsX + 1) × (cellsZ + 1) corners. Each cell is two triangles split
// along its diagonal from (x + 1, z) to (x, z + 1). Every cell also holds one weight per ground layer;
// the renderer blends the layers' looks by them.
class TerrainData {
public:
    TerrainData(int cellsX, int cellsZ, float cellSize, int layers);

    int cellsX() const { return cellsX_; }
    int cellsZ() const { return cellsZ_; }
    float cellSize() const { return cellSize_; }
    int layerCount() const { return layers_; }
    Vec3 size() const;  // across, highest point, along

    float height(int x, int z) const { return heights_[index(x, z)]; }
    void setHeight(int x, int z, float h);
    const std::vector<float>& heights() const { return heights_; }
    // The ground's height under a point of the terrain's frame; clamped to the grid at its edges.
    float heightAt(float x, float z) const;
    float lowest() const;
    float highest() const;

    // The weights of a block of cells, and writing a block back at an origin; out-of-range cells
    // are left out.
    LayerWeights layerWeights(int originX, int originY, int width, int height) const;
    void setLayerWeights(int originX, int originY, const LayerWeights& block);
    float weight(int x, int z, int layer) const { return weights_[(static_cast<size_t>(z) * cellsX_ + x) * layers_ + layer]; }

    // Count their changes, so that the physics and the renderer rebuild only what changed.
    uint64_t heightRevision() const { return heightRevision_; }
    uint64_t weightRevision() const { return weightRevision_; }

    struct Hit {
        float distance;
        Vec3 normal;
    };
    // Where a ray in the terrain's frame first meets the ground from above; `direction` is a unit
    // vector.
    std::optional<Hit> raycast(Vec3 origin, Vec3 direction, float maxDistance) const;

private:
    size_t index(int x, int z) const { return static_cast<size_t>(z) * (cellsX_ + 1) + x; }
    void findExtent() const;
    std::optional<Hit> rayCell(int x, int z, Vec3 origin, Vec3 direction, float maxDistance) const;

    int cellsX_, cellsZ_;
    float cellSize_;
    float perCell_;  // 1 / cellSize_, for the rays
    int layers_;
    std::vector<float> heights_;
    std::vector<float> weights_;
    uint64_t heightRevision_ = 0, weightRevision_ = 0;
    // The lowest and highest heights, found again once the heights changed: the physics asks for
    // them several times over when it builds the ground's shape.
    mutable float lowest_ = 0, highest_ = 0;
    mutable uint64_t extentRevision_ = UINT64_MAX;
};

}  // namespace zb

#pragma once
#include <array>
#include <memory>

#include "platform/core/Component.hpp"
#include "platform/core/Shape.hpp"
#include "platform/terrain/TerrainData.hpp"

namespace zb {

// Ground on its object: the object's position is the grid's corner, the grid runs along the
// object's +X and +Z (neither rotated nor scaled). The front-end draws it, blending the layers'
// colours by each cell's weights; a TerrainCollider on the same object makes it solid.
class Terrain : public Component {
public:
    static constexpr int kLayers = 4;
    explicit Terrain(int cellsX = 1, int cellsZ = 1, float cellSize = 1)
        : data_(std::make_shared<TerrainData>(cellsX, cellsZ, cellSize, kLayers)) {}

    TerrainData& terrainData() { return *data_; }
    const TerrainData& terrainData() const { return *data_; }
    // Shared with the physics shape made from it, so that neither outlives the heights.
    std::shared_ptr<const TerrainData> sharedData() const { return data_; }

    // The ground's height in world units under a world point.
    float groundHeight(Vec3 worldPoint) const;

    // How each layer looks: green, snow, desert, rock.
    std::array<Colour, kLayers> layerColours{{
        {0.34f, 0.6f, 0.28f, 1}, {0.86f, 0.89f, 0.94f, 1}, {0.86f, 0.74f, 0.48f, 1}, {0.5f, 0.45f, 0.4f, 1}}};

private:
    std::shared_ptr<TerrainData> data_;
};

}  // namespace zb

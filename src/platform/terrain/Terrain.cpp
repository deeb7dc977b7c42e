/*
 * Shifts world points into the grid's frame to look up ground height.
 */
#include "platform/terrain/Terrain.hpp"

#include "platform/core/Transform.hpp"

namespace zb {

float Terrain::groundHeight(Vec3 worldPoint) const {
    const Vec3 corner = transform().position();
    // Points beyond the grid get its nearest edge's height.
    return corner.y + data_->heightAt(worldPoint.x - corner.x, worldPoint.z - corner.z);
}

}  // namespace zb

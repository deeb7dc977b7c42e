#pragma once
#include <memory>
#include <optional>

#include "platform/physics/Collider.hpp"
#include "platform/terrain/Terrain.hpp"
#include "platform/terrain/TerrainData.hpp"

class btCollisionShape;
class btVector3;

namespace zb {

// Makes the Terrain on its object solid, on its heights as they were at the last physics step.
// Static only: it takes no part when its object carries a rigid body.
class TerrainCollider : public Collider {
public:
    const Terrain* terrain() const;
    // Bullet's shape for the physics world: a height field, which Bullet centres on its middle,
    // and where that middle stands in the collider's frame.
    std::unique_ptr<btCollisionShape> makeShape() const;
    Vec3 shapeMiddle() const;
    // Whether a box in the frame of such a shape reaches any corner of the cells under it; and
    // whether any of those corners lies within a plane: `down · corner <= limit`.
    static bool groundReaches(const btCollisionShape& shape, const btVector3& aabbMin, const btVector3& aabbMax);
    static bool groundRisesTo(const btCollisionShape& shape, const btVector3& aabbMin, const btVector3& aabbMax,
                              const btVector3& down, float limit);
    // A ray against the heights, in the collider's frame (its object's, moved by `center`). Every
    // ray onto the ground comes here: it is inline.
    std::optional<TerrainData::Hit> raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
        const Terrain* t = terrain();
        if (!t) return std::nullopt;
        return t->terrainData().raycast(origin + center(), direction, maxDistance);
    }

    struct HeightRange {
        float lowest, highest;
    };

private:
    // The heights' range, read once for the shape and its middle, which are made together.
    HeightRange rangeOf(const std::shared_ptr<const TerrainData>& data) const;
    mutable std::weak_ptr<const TerrainData> rangeData_;
    mutable uint64_t rangeRevision_ = 0;
    mutable HeightRange range_{};
};

}  // namespace zb

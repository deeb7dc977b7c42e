#include "platform/terrain/TerrainCollider.hpp"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/core/SceneObject.hpp"
#include "platform/terrain/Terrain.hpp"

namespace zb {

namespace {

// Bullet centres a height field on its middle; this compound puts the terrain's corner back at
// its origin and keeps the heights alive as long as Bullet may read them.
class TerrainShape : public btCompoundShape {
public:
    explicit TerrainShape(std::shared_ptr<const TerrainData> data)
        : btCompoundShape(false, 1),
          data_(std::move(data)),
          field_(data_->cellsX() + 1, data_->cellsZ() + 1, data_->heights().data(), 1, data_->lowest(),
                 data_->highest(), 1, PHY_FLOAT, false) {
        const float s = data_->cellSize();
        field_.setLocalScaling({s, 1, s});
        const btVector3 middle(data_->cellsX() * s / 2, (data_->lowest() + data_->highest()) / 2, data_->cellsZ() * s / 2);
        addChildShape(btTransform(btQuaternion::getIdentity(), middle), &field_);
    }

private:
    std::shared_ptr<const TerrainData> data_;
    btHeightfieldTerrainShape field_;
};

}  // namespace

const Terrain* TerrainCollider::terrain() const { return object().get<Terrain>(); }

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape() const {
    const Terrain* t = terrain();
    if (!t) return nullptr;
    return std::make_unique<TerrainShape>(t->sharedData());
}

std::optional<TerrainData::Hit> TerrainCollider::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    const Terrain* t = terrain();
    if (!t) return std::nullopt;
    return t->terrainData().raycast(origin + center, direction, maxDistance);
}

}  // namespace zb

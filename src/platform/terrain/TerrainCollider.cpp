#include "platform/terrain/TerrainCollider.hpp"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.hpp"
#include "platform/terrain/Terrain.hpp"

namespace zb {

namespace {

// Bullet's height field, told of the heights it reads, so that a shape above every corner of
// the cells under its bounding box is turned away before any triangle is made: Bullet's own
// walk would make each one only to find it below the box. A bus on its springs spends most
// steps so.
class FieldShape : public btHeightfieldTerrainShape {
public:
    explicit FieldShape(const TerrainData& data)
        : btHeightfieldTerrainShape(data.cellsX() + 1, data.cellsZ() + 1, data.heights().data(), 1, data.lowest(),
                                    data.highest(), 1, PHY_FLOAT, false),
          data_(data) {
        setLocalScaling({data.cellSize(), 1, data.cellSize()});
    }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
        if (reaches(aabbMin, aabbMax)) btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    }

private:
    // Whether any corner, in the field's frame, of a range of cells wider by two on each side
    // than any Bullet could walk for this box reaches the box's bottom; a corner's height there
    // is Bullet's own sum. On a slope the first rows answer.
    bool reaches(const btVector3& aabbMin, const btVector3& aabbMax) const {
        const float s = data_.cellSize();
        auto cells = [&](float low, float high, int count, int& first, int& last) {
            first = std::clamp(static_cast<int>(std::floor(low / s + count / 2.0f)) - 2, 0, count);
            last = std::clamp(static_cast<int>(std::ceil(high / s + count / 2.0f)) + 2, 0, count);
        };
        int x0, x1, z0, z1;
        cells(aabbMin.x(), aabbMax.x(), data_.cellsX(), x0, x1);
        cells(aabbMin.z(), aabbMax.z(), data_.cellsZ(), z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (data_.height(x, z) - m_localOrigin.getY() >= aabbMin.y()) return true;
        return false;
    }

    const TerrainData& data_;
};

// Bullet centres a height field on its middle; this compound puts the terrain's corner back at
// its origin and keeps the heights alive as long as Bullet may read them.
class TerrainShape : public btCompoundShape {
public:
    explicit TerrainShape(std::shared_ptr<const TerrainData> data) : btCompoundShape(false, 1), data_(std::move(data)), field_(*data_) {
        const float s = data_->cellSize();
        const btVector3 middle(data_->cellsX() * s / 2, (data_->lowest() + data_->highest()) / 2, data_->cellsZ() * s / 2);
        addChildShape(btTransform(btQuaternion::getIdentity(), middle), &field_);
    }

private:
    std::shared_ptr<const TerrainData> data_;
    FieldShape field_;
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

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
// steps so. It keeps the heights alive as long as Bullet may read them.
class FieldShape : public btHeightfieldTerrainShape {
public:
    explicit FieldShape(std::shared_ptr<const TerrainData> data)
        : btHeightfieldTerrainShape(data->cellsX() + 1, data->cellsZ() + 1, data->heights().data(), 1, data->lowest(),
                                    data->highest(), 1, PHY_FLOAT, false),
          data_(std::move(data)) {
        setLocalScaling({data_->cellSize(), 1, data_->cellSize()});
    }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
        if (reaches(aabbMin, aabbMax)) btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    }

private:
    // Whether any corner, in the field's frame, of a range of cells wider by two on each side
    // than any Bullet could walk for this box reaches the box's bottom; a corner's height there
    // is Bullet's own sum. On a slope the first rows answer.
    bool reaches(const btVector3& aabbMin, const btVector3& aabbMax) const {
        const TerrainData& data = *data_;
        const float s = data.cellSize();
        auto cells = [&](float low, float high, int count, int& first, int& last) {
            first = std::clamp(static_cast<int>(std::floor(low / s + count / 2.0f)) - 2, 0, count);
            last = std::clamp(static_cast<int>(std::ceil(high / s + count / 2.0f)) + 2, 0, count);
        };
        int x0, x1, z0, z1;
        cells(aabbMin.x(), aabbMax.x(), data.cellsX(), x0, x1);
        cells(aabbMin.z(), aabbMax.z(), data.cellsZ(), z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (data.height(x, z) - m_localOrigin.getY() >= aabbMin.y()) return true;
        return false;
    }

    std::shared_ptr<const TerrainData> data_;
};

}  // namespace

const Terrain* TerrainCollider::terrain() const { return object().get<Terrain>(); }

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape() const {
    const Terrain* t = terrain();
    if (!t) return nullptr;
    return std::make_unique<FieldShape>(t->sharedData());
}

Vec3 TerrainCollider::shapeMiddle() const {
    const Terrain* t = terrain();
    if (!t) return {};
    const TerrainData& d = t->terrainData();
    const float s = d.cellSize();
    return {d.cellsX() * s / 2, (d.lowest() + d.highest()) / 2, d.cellsZ() * s / 2};
}

std::optional<TerrainData::Hit> TerrainCollider::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    const Terrain* t = terrain();
    if (!t) return std::nullopt;
    return t->terrainData().raycast(origin + center, direction, maxDistance);
}

}  // namespace zb

#include "platform/terrain/TerrainCollider.hpp"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/SceneObject.hpp"
#include "platform/terrain/Terrain.hpp"

namespace zb {

namespace {

using HeightRange = TerrainCollider::HeightRange;

// One pass over the heights, with std::min_element's and std::max_element's comparisons.
HeightRange rangeOf(const std::vector<float>& heights) {
    HeightRange r{heights.front(), heights.front()};
    for (float h : heights) {
        r.lowest = std::min(r.lowest, h);
        r.highest = std::max(r.highest, h);
    }
    return r;
}

// Bullet's height field, told of the heights it reads, so that a shape above every corner of
// the cells under its bounding box is turned away before any triangle is made: Bullet's own
// walk would make each one only to find it below the box. A bus on its springs spends most
// steps so. It keeps the heights alive as long as Bullet may read them, and the highest corner
// of each block of cells, so that over even ground a few blocks answer for many corners.
class FieldShape : public btHeightfieldTerrainShape {
public:
    FieldShape(const std::shared_ptr<const TerrainData>& data, HeightRange range)
        : btHeightfieldTerrainShape(data->cellsX() + 1, data->cellsZ() + 1, data->heights().data(), 1, range.lowest,
                                    range.highest, 1, PHY_FLOAT, false),
          data_(data) {
        setLocalScaling({data_->cellSize(), 1, data_->cellSize()});
        findBlockTops(range.lowest);
    }

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
        if (reaches(aabbMin, aabbMax)) btHeightfieldTerrainShape::processAllTriangles(callback, aabbMin, aabbMax);
    }

    bool reaches(const btVector3& aabbMin, const btVector3& aabbMax) const;
    bool risesTo(const btVector3& aabbMin, const btVector3& aabbMax, const btVector3& down, float limit) const;

private:
    static constexpr int kBlock = 8;  // cells a side

    struct Range {
        int x0, x1, z0, z1;
    };
    Range under(const btVector3& aabbMin, const btVector3& aabbMax) const;

    void findBlockTops(float lowest) {
        const TerrainData& d = *data_;
        blocksX_ = d.cellsX() / kBlock + 1;
        blockTops_.assign(static_cast<size_t>(blocksX_) * (d.cellsZ() / kBlock + 1), lowest);
        for (int z = 0; z <= d.cellsZ(); ++z) {
            float* row = &blockTops_[static_cast<size_t>(z / kBlock) * blocksX_];
            for (int x = 0; x <= d.cellsX(); ++x) row[x / kBlock] = std::max(row[x / kBlock], d.height(x, z));
        }
    }

    bool blocksReach(const Range& r, float bottom) const {
        for (int z = r.z0 / kBlock; z <= r.z1 / kBlock; ++z)
            for (int x = r.x0 / kBlock; x <= r.x1 / kBlock; ++x)
                if (blockTops_[static_cast<size_t>(z) * blocksX_ + x] - m_localOrigin.getY() >= bottom) return true;
        return false;
    }

    std::shared_ptr<const TerrainData> data_;
    std::vector<float> blockTops_;  // by block, rows along z
    int blocksX_ = 0;
};

// The corners of a range of cells wider by two on each side than any Bullet could walk for
// this box, in the field's frame.
FieldShape::Range FieldShape::under(const btVector3& aabbMin, const btVector3& aabbMax) const {
    const float s = data_->cellSize();
    auto cells = [&](float low, float high, int count, int& first, int& last) {
        first = std::clamp(static_cast<int>(std::floor(low / s + count / 2.0f)) - 2, 0, count);
        last = std::clamp(static_cast<int>(std::ceil(high / s + count / 2.0f)) + 2, 0, count);
    };
    Range r;
    cells(aabbMin.x(), aabbMax.x(), data_->cellsX(), r.x0, r.x1);
    cells(aabbMin.z(), aabbMax.z(), data_->cellsZ(), r.z0, r.z1);
    return r;
}

// Whether any corner under this box reaches its bottom; a corner's height there is Bullet's
// own sum. On a slope the first rows answer.
bool FieldShape::reaches(const btVector3& aabbMin, const btVector3& aabbMax) const {
    const TerrainData& data = *data_;
    const Range r = under(aabbMin, aabbMax);
    if (!blocksReach(r, aabbMin.y())) return false;
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x)
            if (data.height(x, z) - m_localOrigin.getY() >= aabbMin.y()) return true;
    return false;
}

// The corners where Bullet puts them: the field's middle at its origin.
bool FieldShape::risesTo(const btVector3& aabbMin, const btVector3& aabbMax, const btVector3& down, float limit) const {
    const TerrainData& data = *data_;
    const Range r = under(aabbMin, aabbMax);
    const float s = data.cellSize(), middleX = data.cellsX() / 2.0f, middleZ = data.cellsZ() / 2.0f;
    for (int z = r.z0; z <= r.z1; ++z) {
        const float along = (z - middleZ) * s * down.z();
        for (int x = r.x0; x <= r.x1; ++x) {
            const float height = data.height(x, z) - m_localOrigin.getY();
            if ((x - middleX) * s * down.x() + height * down.y() + along <= limit) return true;
        }
    }
    return false;
}

}  // namespace

const Terrain* TerrainCollider::terrain() const { return object().get<Terrain>(); }

// Only this collider makes the world's height fields.
bool TerrainCollider::groundReaches(const btCollisionShape& shape, const btVector3& aabbMin, const btVector3& aabbMax) {
    return static_cast<const FieldShape&>(shape).reaches(aabbMin, aabbMax);
}

bool TerrainCollider::groundRisesTo(const btCollisionShape& shape, const btVector3& aabbMin, const btVector3& aabbMax,
                                    const btVector3& down, float limit) {
    return static_cast<const FieldShape&>(shape).risesTo(aabbMin, aabbMax, down, limit);
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape() const {
    const Terrain* t = terrain();
    if (!t) return nullptr;
    std::shared_ptr<const TerrainData> data = t->sharedData();
    return std::make_unique<FieldShape>(data, rangeOf(data));
}

Vec3 TerrainCollider::shapeMiddle() const {
    const Terrain* t = terrain();
    if (!t) return {};
    const TerrainData& d = t->terrainData();
    const float s = d.cellSize();
    const HeightRange range = rangeOf(t->sharedData());
    return {d.cellsX() * s / 2, (range.lowest + range.highest) / 2, d.cellsZ() * s / 2};
}

TerrainCollider::HeightRange TerrainCollider::rangeOf(const std::shared_ptr<const TerrainData>& data) const {
    if (rangeData_.lock() != data || rangeRevision_ != data->heightRevision()) {
        range_ = zb::rangeOf(data->heights());
        rangeData_ = data;
        rangeRevision_ = data->heightRevision();
    }
    return range_;
}

}  // namespace zb

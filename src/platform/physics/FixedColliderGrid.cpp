#include "platform/physics/FixedColliderGrid.hpp"

#include <algorithm>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/PhysicsEntries.hpp"

namespace zb {

void FixedColliderGrid::refresh(const std::vector<std::unique_ptr<ColliderEntry>>& colliders) {
    if (layOut_) layOut(colliders);
    else
        for (const ColliderEntry* e : moved_) loosen(*e);
    layOut_ = false;
    moved_.clear();
}

// The ones a ray can hit: fixed (no body carries them), solid and in Bullet's world. The squares
// are as fine as the colliders' spread allows within kMostCells a side.
void FixedColliderGrid::layOut(const std::vector<std::unique_ptr<ColliderEntry>>& colliders) {
    items_.clear();
    grounds_.clear();
    loose_.clear();
    for (const auto& e : colliders) {
        if (!e->inWorld || e->zone || e->owner) continue;
        (e->kind == ShapeKind::Terrain ? grounds_ : items_).push_back({e.get(), &e->collider->object(), boundsOf(*e->object)});
    }
    offered_.assign(items_.size(), 0);
    stamp_ = 0;
    starts_.clear();
    filed_.clear();
    if (items_.empty()) return;
    float lowX = items_[0].box.v[0], lowZ = items_[0].box.v[2], highX = items_[0].box.v[3], highZ = items_[0].box.v[5];
    for (const Item& item : items_) {
        lowX = std::min(lowX, item.box.v[0]);
        lowZ = std::min(lowZ, item.box.v[2]);
        highX = std::max(highX, item.box.v[3]);
        highZ = std::max(highZ, item.box.v[5]);
    }
    cornerX_ = lowX;
    cornerZ_ = lowZ;
    cell_ = std::fmax(std::fmax(highX - lowX, highZ - lowZ) / kMostCells, 1e-3f);
    perCell_ = 1 / cell_;
    cellsX_ = gridSquare(std::ceil((highX - lowX) / cell_) - 1, kMostCells) + 1;
    cellsZ_ = gridSquare(std::ceil((highZ - lowZ) / cell_) - 1, kMostCells) + 1;
    // Counted, then filed, square by square.
    starts_.assign(static_cast<size_t>(cellsX_ * cellsZ_) + 1, 0);
    auto eachSquare = [&](const Item& item, auto&& visit) {
        const int x0 = cellOf(item.box.v[0], cornerX_, cellsX_), x1 = cellOf(item.box.v[3], cornerX_, cellsX_);
        const int z0 = cellOf(item.box.v[2], cornerZ_, cellsZ_), z1 = cellOf(item.box.v[5], cornerZ_, cellsZ_);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) visit(static_cast<size_t>(z * cellsX_ + x));
    };
    for (const Item& item : items_) eachSquare(item, [&](size_t s) { ++starts_[s + 1]; });
    for (size_t s = 1; s < starts_.size(); ++s) starts_[s] += starts_[s - 1];
    filed_.resize(starts_.back());
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (uint32_t i = 0; i < items_.size(); ++i) eachSquare(items_[i], [&](size_t s) { filed_[next[s]++] = i; });
}

int FixedColliderGrid::cellOf(float at, float corner, int cells) const { return gridSquare(std::floor((at - corner) / cell_), cells); }

// Its box anew; if it is not loose yet, every ray tries it from now on, wherever it went. The
// ground's box is simply taken anew. A collider in neither (a zone, say) is not found.
void FixedColliderGrid::loosen(const ColliderEntry& e) {
    for (Item& ground : grounds_)
        if (ground.entry == &e) ground.box = boundsOf(*e.object);
    auto item = std::find_if(items_.begin(), items_.end(), [&](const Item& i) { return i.entry == &e; });
    if (item == items_.end()) return;
    item->box = boundsOf(*e.object);
    const auto i = static_cast<uint32_t>(item - items_.begin());
    if (std::find(loose_.begin(), loose_.end(), i) == loose_.end()) loose_.push_back(i);
}

// After four billion rays: no item must look offered to the next one.
void FixedColliderGrid::restamp() {
    std::fill(offered_.begin(), offered_.end(), 0);
    stamp_ = 1;
}

}  // namespace zb

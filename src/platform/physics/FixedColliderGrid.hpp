#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/GridWalk.hpp"
#include "platform/math/Vec3.hpp"

namespace zb {

struct ColliderEntry;
class SceneObject;

// An axis-aligned box: v[0..2] its low corner, v[3..5] its high one.
struct Bounds {
    float v[6];
};

// The fixed solid colliders a ray can hit, filed by the squares of a grid on the ground that their
// boxes cover. Bullet's trees also hold zones and moving things, and the ground, whose box spans
// the town, so every ray went down them; in a town of houses far apart, even a tree of our own
// leaves a ray in the road inside many boxes that hold nothing near it. Here a ray looks only in
// the squares its shadow crosses, nearest first, and the ground is kept apart and asked only when
// the ray crosses its box. Laid out when a fixed collider comes or goes (once per scene, as a
// rule); one that moves is tried by every ray until the next lay-out.
class FixedColliderGrid {
public:
    struct Item {
        const ColliderEntry* entry;
        const SceneObject* object;  // its collider's, whose layer a ray reads first
        Bounds box;
    };

    // A fixed collider entered or left Bullet's world (its shape is new, or it came or went).
    void changed() { layOut_ = true; }
    // A fixed collider in Bullet's world was given a new pose. Past a few, the next ray lays the
    // grid out afresh anyway, so that a scene casting no rays keeps no growing list.
    void moved(const ColliderEntry& e) {
        if (layOut_) return;
        moved_.push_back(&e);
        if (moved_.size() + loose_.size() > kMostLoose) {
            layOut_ = true;
            moved_.clear();
        }
    }
    // Brings the grid up to the colliders' present state, if they changed since: every ray
    // asks, and as a rule nothing did.
    void update(const std::vector<std::unique_ptr<ColliderEntry>>& colliders) {
        if (layOut_ || !moved_.empty()) refresh(colliders);
    }

    // The ground colliders, tested one by one.
    const std::vector<Item>& grounds() const { return grounds_; }

    // Offers `ray` (`ray.offer(item)`) every collider filed in the squares that its shadow crosses,
    // each once, nearest square first, until the next square begins beyond `ray.reach()`.
    template <class Ray>
    void cast(Ray& ray, Vec3 origin, Vec3 direction) {
        if (++stamp_ == 0) restamp();
        for (uint32_t i : loose_) offer(ray, i);
        if (items_.empty()) return;
        // The ray in grid units.
        walkGrid((origin.x - cornerX_) * perCell_, (origin.z - cornerZ_) * perCell_, direction.x * perCell_,
                 direction.z * perCell_, cellsX_, cellsZ_, ray.reach(), [&](int x, int z) {
                     const uint32_t square = static_cast<uint32_t>(z * cellsX_ + x);
                     for (uint32_t r = starts_[square]; r < starts_[square + 1]; ++r) offer(ray, filed_[r]);
                     return ray.reach();
                 });
    }

private:
    static constexpr int kMostCells = 64;  // along each side
    static constexpr size_t kMostLoose = 16;

    template <class Ray>
    void offer(Ray& ray, uint32_t i) {
        if (offered_[i] == stamp_) return;
        offered_[i] = stamp_;
        ray.offer(items_[i]);
    }
    void refresh(const std::vector<std::unique_ptr<ColliderEntry>>& colliders);
    void layOut(const std::vector<std::unique_ptr<ColliderEntry>>& colliders);
    void loosen(const ColliderEntry& e);
    void restamp();
    int cellOf(float at, float corner, int cells) const;

    std::vector<Item> items_, grounds_;
    float cornerX_ = 0, cornerZ_ = 0, cell_ = 1, perCell_ = 1;
    int cellsX_ = 0, cellsZ_ = 0;
    std::vector<uint32_t> starts_;  // square s files filed_[starts_[s] .. starts_[s + 1])
    std::vector<uint32_t> filed_;
    std::vector<uint32_t> loose_;    // moved since the lay-out: offered to every ray
    std::vector<uint32_t> offered_;  // the last ray each item was offered to, so that it is tried once
    uint32_t stamp_ = 0;
    std::vector<const ColliderEntry*> moved_;
    bool layOut_ = true;
};

}  // namespace zb

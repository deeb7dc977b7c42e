#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/math/Vec3.hpp"

namespace zb {

struct ColliderEntry;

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
    // Brings the grid up to the colliders' present state, if they changed since.
    void update(const std::vector<std::unique_ptr<ColliderEntry>>& colliders);

    // The ground colliders, tested one by one.
    const std::vector<Item>& grounds() const { return grounds_; }

    // Offers `ray` (`ray.offer(item)`) every collider filed in the squares that its shadow crosses,
    // each once, nearest square first, until the next square begins beyond `ray.reach()`.
    template <class Ray>
    void cast(Ray& ray, Vec3 origin, Vec3 direction) {
        if (++stamp_ == 0) restamp();
        for (uint32_t i : loose_) offer(ray, i);
        if (items_.empty()) return;
        // The ray in grid units, clipped to the grid; one division per axis.
        const float ox = (origin.x - cornerX_) * perCell_, oz = (origin.z - cornerZ_) * perCell_;
        const float dx = direction.x * perCell_, dz = direction.z * perCell_;
        const float rx = dx == 0 ? 0 : 1 / dx, rz = dz == 0 ? 0 : 1 / dz;
        float enter = 0, leave = ray.reach();
        if (!clip(ox, dx, rx, float(cellsX_), enter, leave) || !clip(oz, dz, rz, float(cellsZ_), enter, leave)) return;
        int x = clampCell(std::floor(ox + dx * enter), cellsX_), z = clampCell(std::floor(oz + dz * enter), cellsZ_);
        const int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
        float nextX = crossing(ox, dx, rx, x), nextZ = crossing(oz, dz, rz, z);
        const float acrossX = dx == 0 ? kNever : std::fabs(rx), acrossZ = dz == 0 ? kNever : std::fabs(rz);
        for (;;) {
            const uint32_t square = static_cast<uint32_t>(z * cellsX_ + x);
            for (uint32_t r = starts_[square]; r < starts_[square + 1]; ++r) offer(ray, filed_[r]);
            const float next = std::fmin(nextX, nextZ);
            if (next > ray.reach()) return;
            if (nextX < nextZ) {
                x += stepX;
                nextX += acrossX;
            } else {
                z += stepZ;
                nextZ += acrossZ;
            }
            if (x < 0 || z < 0 || x >= cellsX_ || z >= cellsZ_) return;
        }
    }

private:
    static constexpr float kNever = 1e30f;
    static constexpr int kMostCells = 64;  // along each side
    static constexpr size_t kMostLoose = 16;

    template <class Ray>
    void offer(Ray& ray, uint32_t i) {
        if (offered_[i] == stamp_) return;
        offered_[i] = stamp_;
        ray.offer(items_[i]);
    }
    // Narrows [enter, leave] to where o + d t lies within 0..size; r is 1 / d.
    static bool clip(float o, float d, float r, float size, float& enter, float& leave) {
        if (d == 0) return o >= 0 && o <= size;
        float a = -o * r, b = (size - o) * r;
        if (a > b) std::swap(a, b);
        enter = std::fmax(enter, a);
        leave = std::fmin(leave, b);
        return enter <= leave;
    }
    // A square's number along one axis, kept within the grid (a ray from nowhere, NaN, included).
    static int clampCell(float at, int cells) { return !(at >= 0) ? 0 : at >= float(cells) ? cells - 1 : int(at); }
    // Where the ray leaves square `c` along one axis.
    static float crossing(float o, float d, float r, int c) {
        if (d == 0) return kNever;
        return (float(d > 0 ? c + 1 : c) - o) * r;
    }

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

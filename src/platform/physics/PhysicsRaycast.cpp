#include <algorithm>
#include <cstring>
#include <span>

#include "platform/core/SceneObject.hpp"
#include "platform/physics/FixedColliderGrid.hpp"
#include "platform/physics/PhysicsEntries.hpp"
#include "platform/physics/ShapeRays.hpp"
#include "platform/terrain/TerrainCollider.hpp"

namespace zb {

namespace {

std::optional<ShapeRayHit> rayShape(const ColliderEntry& e, Vec3 origin, Vec3 direction, float maxDistance) {
    const ShapeKey& key = e.key;
    switch (key.kind) {
        case ShapeKind::Box: return rayBox(origin, direction, key.dims, maxDistance);
        case ShapeKind::Sphere: return raySphere(origin, direction, key.dims.x, maxDistance);
        case ShapeKind::Capsule: return rayCapsule(origin, direction, key.dims.x, key.dims.y * 0.5f - key.dims.x, maxDistance);
        case ShapeKind::Terrain: {
            auto hit = static_cast<const TerrainCollider*>(e.collider)->raycast(origin, direction, maxDistance);
            if (hit) return ShapeRayHit{hit->distance, hit->normal};
            break;
        }
        case ShapeKind::None: break;
    }
    return std::nullopt;
}

// Offers a ray the moving bodies whose boxes it enters, the fixed colliders through their grid
// and the ground; each shape reached is tested exactly, so that layers and a body's separate
// colliders are told apart. The nearest hit wins; of hits at the very same distance (coplanar
// floors), the collider registered first, so that the answer does not hang on the order of the
// search.
class RayCaster {
    using Lanes = float __attribute__((vector_size(16)));

public:
    RayCaster(Vec3 origin, Vec3 direction, float length, uint32_t mask)
        : origin_(origin), direction_(direction), best_(length), mask_(mask), nearest_(nullptr), normal_{} {
        // The three axes' inverses side by side, as the box test takes them.
        const Lanes along{direction.x, direction.y, direction.z, 1}, huge{kHuge, kHuge, kHuge, 0};
        const Lanes inverse = along == 0 ? huge : 1 / along;
        std::memcpy(inverse_, &inverse, sizeof inverse_);
        inverse_[3] = 0;
        from_[0] = origin.x;
        from_[1] = origin.y;
        from_[2] = origin.z;
        from_[3] = 0;
        limit_ = reachOf(length);
    }

    RayCaster() = default;  // a place for one, filled by start()
    // Makes this a ray like `like` but from `origin`, not yet cast (copied once, in its place).
    void start(const RayCaster& like, Vec3 origin) {
        *this = like;
        origin_ = origin;
        from_[0] = origin.x;
        from_[1] = origin.y;
        from_[2] = origin.z;
    }
    Vec3 origin() const { return origin_; }
    Vec3 direction() const { return direction_; }

    // The layer is read before the box: most rays see few layers.
    void offer(const FixedColliderGrid::Item& item) {
        if (sees(item)) offerSeen(item);
    }
    // One on the ray's layers.
    void offerSeen(const FixedColliderGrid::Item& item) {
        const ColliderEntry& e = *item.entry;
        if (enters(item.box)) test(e, e.position, e.rotation);
    }

    // Whether the ray enters a box: the slab test, with room for rounding, as a box entered beyond
    // the nearest hit cannot hold a nearer one. The three axes go side by side in the lanes of one
    // vector (the fourth is left out), each lane's min and max taken as std::min and std::max take
    // them: a town's rays try a great many boxes.
    bool enters(const Bounds& box) const {
        Lanes low, high, from, inverse;
        std::memcpy(&low, box.v, sizeof low);
        std::memcpy(&high, box.v + 2, sizeof high);
        high = __builtin_shufflevector(high, high, 1, 2, 3, 0);
        std::memcpy(&from, from_, sizeof from);
        std::memcpy(&inverse, inverse_, sizeof inverse);
        const Lanes a = (low - from) * inverse, b = (high - from) * inverse;
        const Lanes near = b < a ? b : a, far = a < b ? b : a;
        const float in = std::max(std::max(near[0], near[1]), std::max(near[2], 0.0f));
        const float out = std::min(std::min(far[0], far[1]), std::min(far[2], limit_));
        return in <= out;
    }
    float reach() const { return limit_; }

    std::optional<RayHit> hit() const {
        if (!nearest_) return std::nullopt;
        return RayHit{nearest_->collider, origin_ + direction_ * best_, normal_, best_};
    }
    // The same, written in its place.
    void report(std::optional<RayHit>& hit) const {
        if (nearest_) hit.emplace(RayHit{nearest_->collider, origin_ + direction_ * best_, normal_, best_});
        else hit.reset();
    }

    bool seen(const ColliderEntry& e) const { return mask_ >> e.collider->object().layer() & 1u; }
    bool sees(const FixedColliderGrid::Item& item) const { return mask_ >> item.object->layer() & 1u; }

    // A body from its first part on the ray's layers on.
    void body(const PhysicsBody& b, std::vector<Part>::const_iterator part) {
        if (!enters(b.rayBox)) return;
        const btTransform& pose = b.body->getWorldTransform();
        const Vec3 at = toVec(pose.getOrigin());
        const Quat turn = toQuat(pose.getRotation());
        for (; part != b.parts.end(); ++part)
            if (seen(*part->entry)) test(*part->entry, at + turn * part->position, turn * part->rotation);
    }

private:
    static float reachOf(float distance) { return distance * (1 + kSlack) + kSlack; }

    // A shape on the ray's layers.
    void test(const ColliderEntry& e, Vec3 at, Quat rotation) {
        // Most fixed colliders and the ground stand unturned: their frame is the world's, moved.
        const bool turned = !unturned(rotation);
        Vec3 from = origin_ - at, along = direction_;
        if (turned) {
            Quat toLocal = rotation.inverse();
            from = toLocal * from;
            along = toLocal * along;
        }
        auto hit = rayShape(e, from, along, best_);
        if (!hit || !better(hit->distance, e)) return;
        best_ = hit->distance;
        limit_ = reachOf(best_);
        normal_ = turned ? rotation * hit->normal : hit->normal;
        nearest_ = &e;
    }
    bool better(float distance, const ColliderEntry& e) const {
        if (!nearest_) return true;
        return distance < best_ || (distance == best_ && e.serial < nearest_->serial);
    }

    // same(rotation, Quat::identity()), the four lanes compared at once.
    static bool unturned(Quat rotation) {
        Lanes q;
        std::memcpy(&q, &rotation, sizeof q);
        using Halves = unsigned long long __attribute__((vector_size(16)));
        const auto equal = reinterpret_cast<Halves>(q == Lanes{0, 0, 0, 1});  // all ones where equal
        return (equal[0] & equal[1]) == ~0ull;
    }

    static constexpr float kSlack = 1e-4f;
    static constexpr float kHuge = 1e18f;  // for an axis the ray does not move along
    Vec3 origin_, direction_;
    float from_[4], inverse_[4];  // the fourth for the box test's lanes
    float best_, limit_;
    uint32_t mask_;
    const ColliderEntry* nearest_;
    Vec3 normal_;
};

// A body's box depends only on its compound and its pose: one at rest keeps it.
void refreshRayBox(PhysicsBody& b) {
    b.rayBoxStale = false;
    const btTransform& pose = b.body->getWorldTransform();
    if (b.rayBoxKnown && sameBits(pose, b.rayBoxAt)) return;
    b.rayBox = boundsOf(*b.body);
    b.rayBoxAt = pose;
    b.rayBoxKnown = true;
}

// Rays alike but for their origins, cast together: which of a body's parts they can see, and
// the ground's layer, are read once for all of them; each walks the grid on its own.
void castTogether(std::span<RayCaster> rays, FixedColliderGrid& fixed,
                  const std::vector<std::unique_ptr<PhysicsBody>>& bodies, const PhysicsBody* ignore) {
    const RayCaster& like = rays.front();
    // A body's box and pose are looked at only for a part on the rays' layers: the camera's sight
    // rays pass through the bus, whose layer they do not see, and its wheels' rays pass it by. So
    // its box, when it moved, is found again only here.
    for (const auto& b : bodies) {
        if (!b->inWorld || b.get() == ignore) continue;
        auto part = std::find_if(b->parts.begin(), b->parts.end(), [&](const Part& p) { return like.seen(*p.entry); });
        if (part == b->parts.end()) continue;
        if (b->rayBoxStale) refreshRayBox(*b);
        for (RayCaster& ray : rays) ray.body(*b, part);
    }
    for (RayCaster& ray : rays) fixed.cast(ray, ray.origin(), ray.direction());
    for (const auto& ground : fixed.grounds())
        if (like.sees(ground))
            for (RayCaster& ray : rays) ray.offerSeen(ground);
}

}  // namespace

std::optional<RayHit> castRay(FixedColliderGrid& fixed, const std::vector<std::unique_ptr<PhysicsBody>>& bodies,
                              Vec3 origin, Vec3 direction, float length, uint32_t layerMask, const PhysicsBody* ignore) {
    RayCaster ray(origin, direction, length, layerMask);
    castTogether({&ray, 1}, fixed, bodies, ignore);
    return ray.hit();
}

void castRays(FixedColliderGrid& fixed, const std::vector<std::unique_ptr<PhysicsBody>>& bodies,
              std::span<const Vec3> origins, Vec3 direction, float length, uint32_t layerMask, const PhysicsBody* ignore,
              std::span<std::optional<RayHit>> hits) {
    constexpr size_t kTogether = 4;
    const RayCaster like({}, direction, length, layerMask);
    RayCaster rays[kTogether];
    size_t of[kTogether], count = 0;
    auto cast = [&] {
        castTogether({rays, count}, fixed, bodies, ignore);
        for (size_t i = 0; i < count; ++i) rays[i].report(hits[of[i]]);
        count = 0;
    };
    for (size_t i = 0; i < origins.size(); ++i) {
        if (!rayFromSomewhere(origins[i])) continue;
        rays[count].start(like, origins[i]);
        of[count++] = i;
        if (count == kTogether) cast();
    }
    if (count > 0) cast();
}

}  // namespace zb

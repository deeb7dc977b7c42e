#include <algorithm>

#include "platform/core/SceneObject.hpp"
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

// Walks Bullet's trees of bounding boxes in Bullet's own order (the moving set, then the fixed
// one; second child first), skipping boxes entered only beyond the nearest hit so far; the
// shapes of the colliders reached are tested exactly here, so that zones, layers and a body's
// separate colliders are told apart.
class RayCaster {
public:
    RayCaster(Vec3 origin, Vec3 direction, float length, uint32_t mask, const PhysicsBody* ignore)
        : origin_(origin), direction_(direction), best_(length), mask_(mask), ignore_(ignore) {
        for (int i = 0; i < 3; ++i) {
            inverse_[i] = direction[i] == 0 ? BT_LARGE_FLOAT : 1 / direction[i];
            backwards_[i] = inverse_[i] < 0;
        }
        limit_ = reach(length);
    }

    void walk(const btDbvtNode* node) {
        if (!node || !crosses(node->volume)) return;
        if (node->isleaf()) return process(static_cast<const btBroadphaseProxy*>(node->data));
        walk(node->childs[1]);
        walk(node->childs[0]);
    }

    std::optional<RayHit> hit() const {
        if (!collider_) return std::nullopt;
        return RayHit{collider_, origin_ + direction_ * best_, normal_, best_};
    }

private:
    // The slab test, with room for rounding: a box entered beyond the nearest hit cannot hold a
    // nearer one.
    bool crosses(const btDbvtVolume& box) const {
        float enter = 0, leave = limit_;
        return slab(box, 0, enter, leave) && slab(box, 1, enter, leave) && slab(box, 2, enter, leave);
    }
    bool slab(const btDbvtVolume& box, int axis, float& enter, float& leave) const {
        const btVector3& nearSide = backwards_[axis] ? box.Maxs() : box.Mins();
        const btVector3& farSide = backwards_[axis] ? box.Mins() : box.Maxs();
        enter = std::max(enter, (nearSide[axis] - origin_[axis]) * inverse_[axis]);
        leave = std::min(leave, (farSide[axis] - origin_[axis]) * inverse_[axis]);
        return enter <= leave;
    }
    static float reach(float distance) { return distance * (1 + kSlack) + kSlack; }

    void process(const btBroadphaseProxy* proxy) {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* p = static_cast<const Proxy*>(o->getUserPointer());
        if (!p) return;
        if (!p->isBody) {
            auto* e = static_cast<const ColliderEntry*>(p);
            if (!e->zone) test(*e, e->position, e->rotation);
            return;
        }
        if (p == ignore_) return;
        Vec3 at = toVec(o->getWorldTransform().getOrigin());
        Quat turn = toQuat(o->getWorldTransform().getRotation());
        for (const Part& part : static_cast<const PhysicsBody*>(p)->parts)
            test(*part.entry, at + turn * part.position, turn * part.rotation);
    }

    void test(const ColliderEntry& e, Vec3 at, Quat rotation) {
        if (!(mask_ >> e.collider->object().layer() & 1u)) return;
        Quat toLocal = rotation.inverse();
        auto hit = rayShape(e, toLocal * (origin_ - at), toLocal * direction_, best_);
        if (!hit || (collider_ && hit->distance >= best_)) return;
        best_ = hit->distance;
        limit_ = reach(best_);
        normal_ = rotation * hit->normal;
        collider_ = e.collider;
    }

    static constexpr float kSlack = 1e-4f;
    Vec3 origin_, direction_;
    float inverse_[3];
    bool backwards_[3];
    float best_, limit_;
    uint32_t mask_;
    const PhysicsBody* ignore_;
    Collider* collider_ = nullptr;
    Vec3 normal_{};
};

}  // namespace

std::optional<RayHit> castRay(const btDbvtBroadphase& broadphase, Vec3 origin, Vec3 direction, float length,
                              uint32_t layerMask, const PhysicsBody* ignore) {
    RayCaster caster(origin, direction, length, layerMask, ignore);
    for (const btDbvt& tree : broadphase.m_sets) caster.walk(tree.m_root);
    return caster.hit();
}

}  // namespace zb

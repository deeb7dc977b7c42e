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

// Bullet's broadphase offers the colliders whose bounding boxes the ray crosses; their shapes are
// tested exactly here, so that zones, layers and a body's separate colliders are told apart.
class RayCaster : public btBroadphaseRayCallback {
public:
    RayCaster(Vec3 origin, Vec3 direction, float length, uint32_t mask, const PhysicsBody* ignore)
        : origin_(origin), direction_(direction), best_(length), mask_(mask), ignore_(ignore) {
        for (int i = 0; i < 3; ++i) {
            float d = i == 0 ? direction.x : i == 1 ? direction.y : direction.z;
            m_rayDirectionInverse[i] = d == 0 ? BT_LARGE_FLOAT : 1 / d;
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* p = static_cast<const Proxy*>(o->getUserPointer());
        if (!p) return true;
        if (!p->isBody) {
            auto* e = static_cast<const ColliderEntry*>(p);
            if (!e->zone) test(*e, e->position, e->rotation);
            return true;
        }
        if (p == ignore_) return true;
        Vec3 at = toVec(o->getWorldTransform().getOrigin());
        Quat turn = toQuat(o->getWorldTransform().getRotation());
        for (const Part& part : static_cast<const PhysicsBody*>(p)->parts)
            test(*part.entry, at + turn * part.position, turn * part.rotation);
        return true;
    }

    std::optional<RayHit> hit() const {
        if (!collider_) return std::nullopt;
        return RayHit{collider_, origin_ + direction_ * best_, normal_, best_};
    }

private:
    void test(const ColliderEntry& e, Vec3 at, Quat rotation) {
        if (!(mask_ >> e.collider->object().layer() & 1u)) return;
        Quat toLocal = rotation.inverse();
        auto hit = rayShape(e, toLocal * (origin_ - at), toLocal * direction_, best_);
        if (!hit || (collider_ && hit->distance >= best_)) return;
        best_ = hit->distance;
        normal_ = rotation * hit->normal;
        collider_ = e.collider;
    }

    Vec3 origin_, direction_;
    float best_;
    uint32_t mask_;
    const PhysicsBody* ignore_;
    Collider* collider_ = nullptr;
    Vec3 normal_{};
};

}  // namespace

std::optional<RayHit> castRay(btBroadphaseInterface& broadphase, Vec3 origin, Vec3 direction, float length,
                              uint32_t layerMask, const PhysicsBody* ignore) {
    RayCaster caster(origin, direction, length, layerMask, ignore);
    broadphase.rayTest(bt(origin), bt(origin + direction * length), caster);
    return caster.hit();
}

}  // namespace zb

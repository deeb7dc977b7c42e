#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/math/Vec3.hpp"

namespace zb {

class RigidBody;

// A collision volume on its object, centred at `center` in the object's own axes. A trigger
// volume reports zone enter/stay/leave instead of stopping things. Colliders of objects that
// are not shown take no part.
class Collider : public Component {
public:
    bool isTrigger = false;
    bool enabled = true;
    Vec3 center{};
    // The rigid body this collider moves with (on its object or an ancestor), if any.
    RigidBody* attachedRigidBody() const;
    void attached() override;
    void detached() override;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 s, bool trigger = false) : size(s) { isTrigger = trigger; }
    Vec3 size = Vec3::one();
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float r, bool trigger = false) : radius(r) { isTrigger = trigger; }
    float radius = 0.5f;
};

// Upright capsule: total height along the object's Y, including both caps.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float r, float h, bool trigger = false) : radius(r), height(h) { isTrigger = trigger; }
    float radius = 0.5f;
    float height = 2;
};

// What a behaviour learns when its object starts touching another.
struct ContactPoint {
    Vec3 point, normal;
};
struct Collision {
    Collider* collider = nullptr;  // the other object's collider
    SceneObject* gameObject() const;
    Vec3 relativeVelocity{};  // this body's velocity minus the other's, just before the contact
    // Points where they touch; each normal points from the other collider towards this one.
    std::vector<ContactPoint> contacts;
};

}  // namespace zb

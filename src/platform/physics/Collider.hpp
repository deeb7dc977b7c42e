#pragma once
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/math/Vec3.hpp"

namespace zb {

class RigidBody;
struct ColliderEntry;

// A collision volume on its object, centred at `center` in the object's own axes. A trigger
// volume reports zone enter/stay/leave instead of stopping things. Colliders of objects that
// are not shown take no part. Its fields are set through setters, which tell the physics world
// that it changed: an unchanged collider is not read again.
class Collider : public Component {
public:
    explicit Collider(bool trigger = false) : isTrigger_(trigger) {}
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger) {
        isTrigger_ = trigger;
        changed();
    }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        changed();
    }
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) {
        center_ = center;
        changed();
    }
    // The rigid body this collider moves with (on its object or an ancestor), if any.
    RigidBody* attachedRigidBody() const;
    void attached() override;
    void detached() override;

protected:
    void changed();

private:
    friend struct ColliderEntry;
    bool isTrigger_;
    bool enabled_ = true;
    Vec3 center_{};
    ColliderEntry* entry_ = nullptr;  // what the physics world keeps for it, while registered
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size, bool trigger = false) : Collider(trigger), size_(size) {}
    Vec3 size() const { return size_; }
    void setSize(Vec3 size) {
        size_ = size;
        changed();
    }

private:
    Vec3 size_ = Vec3::one();
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, bool trigger = false) : Collider(trigger), radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius;
        changed();
    }

private:
    float radius_ = 0.5f;
};

// Upright capsule: total height along the object's Y, including both caps.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, bool trigger = false)
        : Collider(trigger), radius_(radius), height_(height) {}
    float radius() const { return radius_; }
    void setRadius(float radius) {
        radius_ = radius;
        changed();
    }
    float height() const { return height_; }
    void setHeight(float height) {
        height_ = height;
        changed();
    }

private:
    float radius_ = 0.5f;
    float height_ = 2;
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

#pragma once
#include "platform/core/Component.hpp"
#include "platform/math/Vec3.hpp"

namespace zb {

struct PhysicsBody;

// Moves its object under physics. Kinematic bodies follow their transform; dynamic ones are
// moved by forces and contacts and write their pose back. `drag` is the engine-style linear
// drag: each step velocity *= max(0, 1 - drag * step) (5 slows hard, 100 holds, 0.05 rolls).
// A dynamic body at rest for two seconds sleeps, unmoved and unstepped, until it is pushed,
// moved, changed or touched, or something static it could meet changes.
class RigidBody : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    bool freezeRotation = false;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // degrees per second
    void setAngularVelocity(Vec3 v);
    void addForce(Vec3 force);     // newtons, for the next step
    bool asleep() const;           // left at rest until something wakes it
    void attached() override;
    void detached() override;

private:
    friend class PhysicsWorld;
    PhysicsBody* body_ = nullptr;  // its Bullet body, while registered
};

}  // namespace zb

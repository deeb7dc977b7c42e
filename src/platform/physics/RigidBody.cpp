/*
 * Passes velocities, forces and sleep queries on to the Bullet body that the world's physics holds
 * for this component, keeping no copy here. With no such body, reads give zero or false and writes
 * are dropped.
 */
#include "platform/physics/RigidBody.hpp"

#include "platform/core/World.hpp"
#include "platform/math/Angles.hpp"
#include "platform/physics/PhysicsEntries.hpp"

namespace zb {

namespace {
btRigidBody* bulletOf(const RigidBody& rb) { return rb.world().physics().bulletBody(rb); }
}  // namespace

Vec3 RigidBody::velocity() const {
    btRigidBody* b = bulletOf(*this);
    return b ? toVec(b->getLinearVelocity()) : Vec3{};
}

// A kinematic body's velocity comes from its transform's motion; setting it does nothing.
void RigidBody::setVelocity(Vec3 v) {
    if (btRigidBody* b = bulletOf(*this); b && !isKinematic) {
        b->setLinearVelocity(bt(v));
        // Bullet does not move a sleeping body, so without waking it the new velocity would not
        // show.
        b->activate();
    }
}

Vec3 RigidBody::angularVelocity() const {
    btRigidBody* b = bulletOf(*this);
    return b ? toVec(b->getAngularVelocity()) * kRadToDeg : Vec3{};
}

void RigidBody::setAngularVelocity(Vec3 v) {
    if (btRigidBody* b = bulletOf(*this); b && !isKinematic) {
        // Bullet works in radians per second: 180 degrees goes in as about 3.14, and
        // angularVelocity() converts back.
        b->setAngularVelocity(bt(v * kDegToRad));
        b->activate();
    }
}

void RigidBody::addForce(Vec3 force) {
    if (btRigidBody* b = bulletOf(*this); b && !isKinematic) {
        b->applyCentralForce(bt(force));
        b->activate();
    }
}

bool RigidBody::asleep() const {
    btRigidBody* b = bulletOf(*this);
    // A body outside Bullet's world counts as not asleep, whatever its activation state.
    return b && b->isInWorld() && !b->isActive();
}

void RigidBody::attached() { world().physics().add(*this); }
void RigidBody::detached() { world().physics().remove(*this); }

}  // namespace zb

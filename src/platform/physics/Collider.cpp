/*
 * Registers colliders with the physics world as they are attached and detached, passes on their
 * changes, and finds the body that carries them.
 */
#include "platform/physics/Collider.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/PhysicsEntries.hpp"
#include "platform/physics/RigidBody.hpp"

namespace zb {

RigidBody* Collider::attachedRigidBody() const {
    // Nearest first, from the collider's own object upwards; a body no longer alive is passed
    // over.
    for (SceneObject* o = &object(); o; o = o->parent())
        if (auto* body = o->get<RigidBody>(); body && body->alive()) return body;
    return nullptr;
}

void Collider::changed() {
    if (entry_) entry_->raise();
}

void Collider::attached() { world().physics().add(*this); }
void Collider::detached() { world().physics().remove(*this); }

SceneObject* Collision::gameObject() const { return collider ? &collider->object() : nullptr; }

}  // namespace zb

#include "platform/physics/BulletWorld.hpp"

#include <utility>

namespace zb {

BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* config, Fixed fixed)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), fixed_(std::move(fixed)) {}

void BulletWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    stale_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void BulletWorld::removeCollisionObject(btCollisionObject* object) {
    stale_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void BulletWorld::addRigidBody(btRigidBody* body) {
    stale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}

void BulletWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    stale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}

void BulletWorld::removeRigidBody(btRigidBody* body) {
    stale_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

// Removing swaps the last object into the gap, so the order is taken again from the world.
const std::vector<btCollisionObject*>& BulletWorld::wakeable() {
    if (stale_) {
        wakeable_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (!fixed_(*m_collisionObjects[i])) wakeable_.push_back(m_collisionObjects[i]);
        stale_ = false;
    }
    return wakeable_;
}

void BulletWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
    for (btCollisionObject* o : wakeable())
        if (o->isActive()) updateSingleAabb(o);
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
    for (btCollisionObject* o : wakeable()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

}  // namespace zb

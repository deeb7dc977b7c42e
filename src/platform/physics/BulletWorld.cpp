#include "platform/physics/BulletWorld.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>
#include <utility>

namespace zb {

// Bullet's island passes as it does them (static objects out of the union, numbered in the
// world's order), over the objects that can move; a fixed one's marks are set once it comes in
// (see wakeable()), as Bullet would set them each step.
class BulletWorld::Islands : public btSimulationIslandManager {
public:
    explicit Islands(BulletWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (btCollisionObject* o : world_.wakeable()) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (btCollisionObject* o : world_.wakeable()) {
            if (o->isStaticOrKinematicObject()) {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
                continue;
            }
            o->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        }
    }

private:
    BulletWorld& world_;
};

BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* config, Fixed fixed)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), fixed_(std::move(fixed)) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(Islands), 16)) Islands(*this);
}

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
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            if (!fixed_(*o)) {
                wakeable_.push_back(o);
                continue;
            }
            o->setIslandTag(-1);
            o->setCompanionId(-2);
            o->setHitFraction(1);
        }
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

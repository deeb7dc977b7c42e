#include "platform/physics/BulletWorld.hpp"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <cstring>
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
        for (const Wakeable& w : world_.wakeable()) {
            btCollisionObject* o = w.object;
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (const Wakeable& w : world_.wakeable()) {
            btCollisionObject* o = w.object;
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
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
      fixed_(std::move(fixed)),
      solver_(dynamic_cast<ContactSolver*>(solver)) {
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

namespace {

// Bit for bit, as Bullet's sums would see them.
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Removing swaps the last object into the gap, so the order is taken again from the world.
void BulletWorld::gatherWakeable() {
    wakeable_.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!fixed_(*o)) {
            wakeable_.push_back(Wakeable{o});
            continue;
        }
        o->setIslandTag(-1);
        o->setCompanionId(-2);
        o->setHitFraction(1);
    }
    predictions_.assign(m_nonStaticRigidBodies.size(), {});
    stale_ = false;
}

void BulletWorld::updateAabbs() {
    if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
    for (Wakeable& w : wakeable())
        if (w.object->isActive()) updateAabb(w);
}

// A static or kinematic object's box depends only on its shape and place (a moving body's also
// on where it was); unchanged, it is handed to the broadphase again as it stands, which keeps
// the broadphase's own bookkeeping as Bullet's refresh would.
void BulletWorld::updateAabb(Wakeable& w) {
    btCollisionObject& o = *w.object;
    if (stillBoxed(w)) {
        btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        const btVector3 low = proxy->m_aabbMin, high = proxy->m_aabbMax;
        return getBroadphase()->setAabb(proxy, low, high, getDispatcher());
    }
    updateSingleAabb(&o);
    // A box too large to be true puts the object out of the simulation instead.
    w.boxed = o.isStaticOrKinematicObject() && o.isActive();
    w.boxedAt = o.getWorldTransform();
    w.boxedShape = o.getCollisionShape();
}

bool BulletWorld::stillBoxed(const Wakeable& w) {
    return w.boxed && w.boxedShape == w.object->getCollisionShape() && same(w.boxedAt, w.object->getWorldTransform());
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
    for (Wakeable& w : wakeable()) {
        btRigidBody* body = btRigidBody::upcast(w.object);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            saveKinematic(w, *body, timeStep);
    }
}

// Bullet's velocities of a kinematic body come from its move over the step; one that stood still
// gets the same velocities again, and from there, still, the same once more.
void BulletWorld::saveKinematic(Wakeable& w, btRigidBody& body, btScalar timeStep) {
    if (stillSaved(w, body, timeStep)) return;
    const btTransform from = body.getInterpolationWorldTransform();
    body.saveKinematicState(timeStep);
    w.saved = !body.getMotionState() && same(from, body.getWorldTransform());
    w.savedAt = from;
    w.savedLinear = body.getLinearVelocity();
    w.savedAngular = body.getAngularVelocity();
    w.savedStep = timeStep;
}

bool BulletWorld::stillSaved(const Wakeable& w, const btRigidBody& body, btScalar timeStep) {
    return w.saved && !body.getMotionState() && timeStep == w.savedStep && same(w.savedAt, body.getWorldTransform()) &&
           same(w.savedAt, body.getInterpolationWorldTransform()) && same(w.savedLinear, body.getLinearVelocity()) &&
           same(w.savedAngular, body.getAngularVelocity()) && same(w.savedLinear, body.getInterpolationLinearVelocity()) &&
           same(w.savedAngular, body.getInterpolationAngularVelocity());
}

void BulletWorld::predictUnconstraintMotion(btScalar timeStep) {
    wakeable();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (!body.isStaticOrKinematicObject()) predict(predictions_[i], body, timeStep);
    }
}

// Bullet damps a body's velocities and predicts its place from them; a body at rest, asleep, is
// damped to the same velocities and predicted where it stands, the same each step.
void BulletWorld::predict(Prediction& p, btRigidBody& body, btScalar timeStep) {
    if (p.holds(body, timeStep)) return;
    const btVector3 linear = body.getLinearVelocity(), angular = body.getAngularVelocity();
    body.applyDamping(timeStep);
    body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    p.held = same(linear, body.getLinearVelocity()) && same(angular, body.getAngularVelocity());
    p.from = body.getWorldTransform();
    p.to = body.getInterpolationWorldTransform();
    p.linear = linear;
    p.angular = angular;
    p.step = timeStep;
    p.linearDamping = body.getLinearDamping();
    p.angularDamping = body.getAngularDamping();
}

bool BulletWorld::Prediction::holds(const btRigidBody& body, btScalar timeStep) const {
    return held && timeStep == step && body.getLinearDamping() == linearDamping &&
           body.getAngularDamping() == angularDamping && same(from, body.getWorldTransform()) &&
           same(to, body.getInterpolationWorldTransform()) && same(linear, body.getLinearVelocity()) &&
           same(angular, body.getAngularVelocity());
}

// Bullet's pass makes contacts ahead of a fast body only where the body asks for it (a motion
// threshold for continuous collision); none asking, all it does is let go of those of the last
// step, if any, and set hit fractions back.
void BulletWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (getDispatchInfo().m_useContinuous && m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0)
            return btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    if (m_predictiveManifolds.size() > 0) releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

// Islands are Bullet's way to tell which bodies push on which. With no joints, no pairs of moving
// bodies in the broadphase and no contacts anywhere, each body that can move is an island of its
// own that nothing pushes on: it is numbered as Bullet numbers it, and the step then does what
// Bullet's island passes and its solver would do for it, without sorting islands and batching them.
void BulletWorld::calculateSimulationIslands() {
    alone_ = eachAlone();
    if (!alone_) return btDiscreteDynamicsWorld::calculateSimulationIslands();
    int index = 0;
    for (const Wakeable& w : wakeable()) {
        btCollisionObject* o = w.object;
        o->setHitFraction(1);
        const bool moves = !o->isStaticOrKinematicObject();
        o->setIslandTag(moves ? index++ : -1);
        o->setCompanionId(moves ? -1 : -2);
    }
}

bool BulletWorld::eachAlone() {
    if (!solver_ || m_constraints.size() > 0 || m_predictiveManifolds.size() > 0) return false;
    for (const Wakeable& w : wakeable()) {
        const btRigidBody* body = btRigidBody::upcast(w.object);
        if (!w.object->isStaticOrKinematicObject() && !(body && body->getInvMass() != 0)) return false;
    }
    const btBroadphasePair* pairs = getPairCache()->getOverlappingPairArrayPtr();
    for (int i = 0, n = getPairCache()->getNumOverlappingPairs(); i < n; ++i) {
        auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (a && b && a->mergesSimulationIslands() && b->mergesSimulationIslands()) return false;
    }
    btPersistentManifold* const* manifolds = m_dispatcher1->getInternalManifoldPointer();
    for (int i = 0, n = m_dispatcher1->getNumManifolds(); i < n; ++i)
        if (manifolds[i]->getNumContacts() > 0) return false;
    return true;
}

// Bullet's island of one: put to sleep if it is not awake, woken by a kinematic body it meets,
// and moved by the solver as nothing pushes on it, if it is awake by then.
void BulletWorld::solveConstraints(btContactSolverInfo& info) {
    if (!alone_) return btDiscreteDynamicsWorld::solveConstraints(info);
    for (const Wakeable& w : wakeable()) {
        btCollisionObject* o = w.object;
        const int state = o->getActivationState();
        if (!o->isStaticOrKinematicObject() && state != ACTIVE_TAG && state != DISABLE_DEACTIVATION)
            o->setActivationState(ISLAND_SLEEPING);
    }
    wakeByKinematics();
    for (const Wakeable& w : wakeable())
        if (!w.object->isStaticOrKinematicObject() && w.object->isActive())
            ContactSolver::moveFree(*btRigidBody::upcast(w.object), info);
}

// As Bullet's islands pass does over every manifold, contacts or none.
void BulletWorld::wakeByKinematics() {
    btPersistentManifold* const* manifolds = m_dispatcher1->getInternalManifoldPointer();
    const bool onlyTouching = getDispatchInfo().m_deterministicOverlappingPairs;
    for (int i = 0, n = m_dispatcher1->getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = manifolds[i];
        if (onlyTouching && m->getNumContacts() == 0) continue;
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) continue;
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse()) b->activate();
        if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse()) a->activate();
    }
}

}  // namespace zb

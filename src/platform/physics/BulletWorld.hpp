#pragma once
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <vector>

#include "platform/physics/ContactSolver.hpp"

namespace zb {

// Bullet's world, with the per-step passes that only objects able to move need (refreshing their
// boxes, recording kinematic moves, sorting them into islands) run over those instead of every
// object in the world: most are fixed colliders, asleep for good. `fixed` says which those are
// (it is asked as objects come and go); the passes go in the world's own order, so that boxes
// change in Bullet's tree and islands are numbered as before, and the simulation is the same.
// A step in which nothing pushes on any body (a bus riding on its wheel rays) moves each on its
// own, with our solver, without Bullet's sorting and batching of islands.
class BulletWorld : public btDiscreteDynamicsWorld {
public:
    using Fixed = std::function<bool(const btCollisionObject&)>;
    BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config, Fixed fixed);

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    void updateAabbs() override;
    void solveConstraints(btContactSolverInfo& info) override;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;

private:
    class Islands;
    // An object that can move, and what Bullet last worked out for it while it stood still (a
    // kinematic body parked, a zone on a body that waits): the same inputs again give the same.
    struct Wakeable {
        btCollisionObject* object;
        bool boxed = false;  // its broadphase box is that of `boxedAt` and `boxedShape`
        btTransform boxedAt = btTransform::getIdentity();
        const btCollisionShape* boxedShape = nullptr;
        bool saved = false;  // a kinematic move saved from `savedAt` to itself, over `savedStep`
        btTransform savedAt = btTransform::getIdentity();
        btVector3 savedLinear{0, 0, 0}, savedAngular{0, 0, 0};
        btScalar savedStep = 0;
    };
    // A body's damping and predicted place, worked out from `from` and velocities that the
    // damping left as they were (a body at rest): `to` again, while nothing changes.
    struct Prediction {
        bool held = false;
        btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
        btVector3 linear{0, 0, 0}, angular{0, 0, 0};
        btScalar step = 0, linearDamping = 0, angularDamping = 0;
        bool holds(const btRigidBody& body, btScalar timeStep) const;
    };
    std::vector<Wakeable>& wakeable() {
        if (stale_) gatherWakeable();
        return wakeable_;
    }
    void gatherWakeable();
    void updateAabb(Wakeable& w);
    static bool stillBoxed(const Wakeable& w);
    static void saveKinematic(Wakeable& w, btRigidBody& body, btScalar timeStep);
    static bool stillSaved(const Wakeable& w, const btRigidBody& body, btScalar timeStep);
    static void predict(Prediction& p, btRigidBody& body, btScalar timeStep);
    bool eachAlone();
    void wakeByKinematics();
    Fixed fixed_;
    ContactSolver* solver_;   // the solver, if it is ours
    bool alone_ = false;      // this step, each body that can move is an island of its own, untouched
    std::vector<Wakeable> wakeable_;      // in the world's order
    std::vector<Prediction> predictions_;  // by Bullet's list of bodies that can move
    bool stale_ = true;
};

}  // namespace zb

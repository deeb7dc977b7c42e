#include "platform/physics/ContactSolver.hpp"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace zb {

namespace {

bool contactFree(btPersistentManifold** manifolds, int count) {
    for (int i = 0; i < count; ++i)
        if (manifolds[i]->getNumContacts() > 0) return false;
    return true;
}

bool dynamic(btCollisionObject* o) {
    const btRigidBody* body = btRigidBody::upcast(o);
    return body && body->getInvMass() != 0;
}

}  // namespace

// What Bullet's solver body gives back when nothing pushes on it: its velocities plus zero
// deltas, plus the step's impulses of force, torque and (as the body's flags ask) gyroscopic
// turning, each summed in Bullet's order so that the result is the same to the bit.
void ContactSolver::moveFree(btRigidBody& body, const btContactSolverInfo& info) {
    const btScalar dt = info.m_timeStep;
    const btVector3 none(0, 0, 0);
    const btVector3 forceImpulse = body.getTotalForce() * body.getInvMass() * dt;
    btVector3 torqueImpulse = body.getTotalTorque() * body.getInvInertiaTensorWorld() * dt;
    const int flags = body.getFlags();
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT)
        torqueImpulse -= body.computeGyroscopicForceExplicit(info.m_maxGyroscopicForce) * body.getInvInertiaTensorWorld() * dt;
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD) torqueImpulse += body.computeGyroscopicImpulseImplicit_World(dt);
    if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) torqueImpulse += body.computeGyroscopicImpulseImplicit_Body(dt);
    body.setLinearVelocity((body.getLinearVelocity() + none) + forceImpulse);
    body.setAngularVelocity((body.getAngularVelocity() + none) + torqueImpulse);
    body.setCompanionId(-1);
}

btScalar ContactSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                   int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                   const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    bool free = numConstraints == 0 && contactFree(manifolds, numManifolds);
    for (int i = 0; free && i < numBodies; ++i) free = dynamic(bodies[i]);
    if (!free)
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                               numConstraints, info, debugDrawer, dispatcher);
    for (int i = 0; i < numBodies; ++i) moveFree(*btRigidBody::upcast(bodies[i]), info);
    return 0;
}

}  // namespace zb

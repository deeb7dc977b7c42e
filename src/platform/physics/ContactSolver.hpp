#pragma once
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace zb {

// Bullet's solver, but a batch of bodies with no contact to resolve and no joint (a bus riding
// on its wheel rays, say) takes only what Bullet's solver would hand each body back: the impulses
// of its forces and torques and its gyroscopic term, without building solver bodies and running
// empty iterations over them.
class ContactSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;

    // What the solver hands back to a body that nothing pushes on.
    static void moveFree(btRigidBody& body, const btContactSolverInfo& info);
};

}  // namespace zb

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>

#include "platform/physics/ContactSolver.hpp"

using namespace zb;

namespace {

// A Bullet world with the given solver: a long box tumbling under gravity, pushed and twisted
// every step, and (if asked) a floor under it to land on.
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape bar{{0.4f, 0.3f, 1.5f}};
    btBoxShape slab{{20, 0.5f, 20}};
    btCollisionObject floor;
    std::unique_ptr<btRigidBody> body;

    Scene(std::unique_ptr<btConstraintSolver> s, bool withFloor, int gyroscopic) : solver(std::move(s)) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &config);
        if (withFloor) {
            floor.setCollisionShape(&slab);
            floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
            world->addCollisionObject(&floor);
        }
        btVector3 inertia;
        bar.calculateLocalInertia(30, inertia);
        body = std::make_unique<btRigidBody>(30, nullptr, &bar, inertia);
        body->setWorldTransform(btTransform(btQuaternion(0.3f, 0.2f, 0.1f), {0, 3, 0}));
        body->setAngularVelocity({1.5f, -4, 0.7f});
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setFlags(gyroscopic);
        world->addRigidBody(body.get());
    }

    void step() {
        body->applyCentralForce({40, 0, -25});
        body->applyTorque({3, 1, -2});
        world->stepSimulation(1.0f / 60, 0);
    }
};

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Free in the air or landing on a floor, with each of Bullet's ways of turning a spinning body
// (its own default first), the body moves as under Bullet's own solver, to the bit.
TEST(ContactSolver, MovesBodiesAsBulletsSolverDoes) {
    const int turnings[] = {BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY, BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD,
                            BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT, 0};
    for (int gyroscopic : turnings)
        for (bool withFloor : {false, true}) {
            SCOPED_TRACE(testing::Message() << (withFloor ? "landing" : "in the air") << ", flags " << gyroscopic);
            Scene bullet(std::make_unique<btSequentialImpulseConstraintSolver>(), withFloor, gyroscopic);
            Scene ours(std::make_unique<ContactSolver>(), withFloor, gyroscopic);
            for (int i = 0; i < 120; ++i) {
                bullet.step();
                ours.step();
                ASSERT_TRUE(sameBits(bullet.body->getLinearVelocity(), ours.body->getLinearVelocity())) << "step " << i;
                ASSERT_TRUE(sameBits(bullet.body->getAngularVelocity(), ours.body->getAngularVelocity())) << "step " << i;
                ASSERT_TRUE(sameBits(bullet.body->getWorldTransform(), ours.body->getWorldTransform())) << "step " << i;
            }
            // Landed, it lies on the floor; in the air it fell the whole way.
            EXPECT_EQ(withFloor, ours.body->getWorldTransform().getOrigin().y() > -1);
        }
}

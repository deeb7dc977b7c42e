#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxTree.hpp"
#include "platform/physics/BulletWorld.hpp"
#include "platform/physics/ContactSolver.hpp"
#include "platform/physics/ZoneDispatcher.hpp"

using namespace zb;

namespace {

// A world of a floor, a ball at rest in the air (it falls asleep), a spinning bar far off, two
// balls side by side until one is sent away, and a kinematic box that comes to wake and push the
// sleeping ball: in Bullet's own world, or in ours with our broadphase and dispatcher.
struct Scene {
    btDefaultCollisionConfiguration config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    ContactSolver solver;
    btBoxShape slab{{20, 0.5f, 20}}, bar{{0.4f, 0.3f, 1.5f}}, crate{{0.5f, 0.5f, 0.5f}};
    btSphereShape round{0.5f};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btDiscreteDynamicsWorld> world;  // gone first, letting go of the bodies

    explicit Scene(bool ours)
        : dispatcher(ours ? std::make_unique<ZoneDispatcher>(&config) : std::make_unique<btCollisionDispatcher>(&config)),
          broadphase(ours ? std::make_unique<BoxTree>() : std::make_unique<btDbvtBroadphase>()) {
        if (ours)
            world = std::make_unique<BulletWorld>(dispatcher.get(), broadphase.get(), &solver, &config, [](const btCollisionObject& o) {
                return o.isStaticObject() && !o.isKinematicObject();
            });
        else world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), &solver, &config);
        world->setGravity({0, -10, 0});
        floor.setCollisionShape(&slab);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0, -0.5f, 0}));
        world->addCollisionObject(&floor);
        add(round, 1, {0, 1, 0}, false);  // 0: asleep in the air
        add(bar, 30, {10, 5, 0}, false)->setAngularVelocity({1.5f, -4, 0.7f});
        add(round, 1, {-10, 2, 5}, false);  // 2, 3: side by side, their boxes overlapping
        add(round, 1, {-10, 2, 6.02f}, false);
        add(crate, 0, {-4, 1, 0}, true);  // 4: kinematic
    }

    btRigidBody* add(btCollisionShape& shape, btScalar mass, btVector3 at, bool kinematic) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia));
        btRigidBody& b = *bodies.back();
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        if (kinematic) {
            b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.setActivationState(DISABLE_DEACTIVATION);
        }
        world->addRigidBody(&b);
        if (!kinematic) b.setGravity({0, 0, 0});
        return &b;
    }

    void step(int n) {
        if (n == 60) bodies[3]->setLinearVelocity({0, 0, 4});
        if (n >= 150) {
            btTransform at = bodies[4]->getWorldTransform();
            at.getOrigin() += btVector3(0.02f, 0, 0);
            bodies[4]->setWorldTransform(at);
        }
        world->stepSimulation(1.0f / 60, 0);
    }

    std::string state() const {
        std::string out;
        auto bits = [&](const auto& v) { out.append(reinterpret_cast<const char*>(&v), sizeof(v)); };
        for (const auto& b : bodies) {
            bits(b->getWorldTransform());
            bits(b->getLinearVelocity());
            bits(b->getAngularVelocity());
            bits(b->getActivationState());
            bits(b->getDeactivationTime());
            bits(b->getIslandTag());
            bits(b->getCompanionId());
            bits(b->getHitFraction());
        }
        return out;
    }
};

}  // namespace

// Our world's passes over the bodies that can move, its islands of one among them and its pass over
// the broadphase's pairs, step by step
// as Bullet's own world, to the bit: a body falling asleep in the air, woken and pushed by a
// kinematic box, a body spinning, two bodies whose boxes overlap until one leaves.
TEST(BulletWorld, StepsAsBulletsWorldDoes) {
    Scene bullet(false), ours(true);
    for (int n = 0; n < 400; ++n) {
        bullet.step(n);
        ours.step(n);
        ASSERT_EQ(ours.state(), bullet.state()) << "step " << n;
    }
    EXPECT_GT(bullet.bodies[0]->getLinearVelocity().x(), 0.1f);  // pushed along
}

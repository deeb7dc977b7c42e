#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BulletWorld.hpp"
#include "platform/physics/ContactSolver.hpp"

using namespace zb;

namespace {

// Bullet's broadphase over a row of boxes, some moving each step and some standing still.
struct Broadphase {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase tree;
    std::vector<btBroadphaseProxy*> proxies;

    explicit Broadphase(int count) {
        for (int i = 0; i < count; ++i) {
            const btVector3 at(1.5f * i, 0, 0);
            proxies.push_back(tree.createProxy(at - btVector3(1, 1, 1), at + btVector3(1, 1, 1), BOX_SHAPE_PROXYTYPE,
                                               nullptr, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter,
                                               &dispatcher));
        }
    }
    ~Broadphase() {
        for (btBroadphaseProxy* p : proxies) tree.destroyProxy(p, &dispatcher);
    }

    // What later steps hang on: each proxy's stage, place in its stage's list and leaf, the trees'
    // sizes and the pairs, in their order.
    std::string state() {
        std::string out;
        auto bits = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
        for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage)
            for (const btDbvtProxy* p = tree.m_stageRoots[stage]; p; p = p->links[1]) bits(&p->m_uniqueId, sizeof(int));
        for (btBroadphaseProxy* proxy : proxies) {
            const auto* p = static_cast<const btDbvtProxy*>(proxy);
            bits(&p->stage, sizeof(int));
            bits(&p->leaf->volume, sizeof(btDbvtVolume));
            bits(&p->m_aabbMin, sizeof(btVector3));
            bits(&p->m_aabbMax, sizeof(btVector3));
        }
        for (const btDbvt& set : tree.m_sets) bits(&set.m_leaves, sizeof(int));
        bits(&tree.m_updates_call, sizeof(unsigned));
        const btBroadphasePairArray& pairs = tree.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            bits(&pairs[i].m_pProxy0->m_uniqueId, sizeof(int));
            bits(&pairs[i].m_pProxy1->m_uniqueId, sizeof(int));
        }
        return out;
    }
};

// A world of a floor, a ball at rest in the air (it falls asleep), a spinning bar far off, two
// balls side by side until one is sent away, and a kinematic box that comes to wake and push the
// sleeping ball: in Bullet's own world, or in ours.
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    ContactSolver solver;
    btBoxShape slab{{20, 0.5f, 20}}, bar{{0.4f, 0.3f, 1.5f}}, crate{{0.5f, 0.5f, 0.5f}};
    btSphereShape round{0.5f};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btDiscreteDynamicsWorld> world;  // gone first, letting go of the bodies

    explicit Scene(bool ours) {
        if (ours)
            world = std::make_unique<BulletWorld>(&dispatcher, &broadphase, &solver, &config, [](const btCollisionObject& o) {
                return o.isStaticObject() && !o.isKinematicObject();
            });
        else world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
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

// Our world's passes over the bodies that can move, its islands of one among them, step by step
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

// A box handed over again unchanged, the short way, leaves Bullet's broadphase as Bullet's own
// refresh leaves it: for proxies boxed each step, for ones left alone a while (Bullet's fixed set)
// and for ones that just stopped, whose leaves still reach ahead of them.
TEST(BulletWorld, KeepsABoxAsBulletsBroadphaseDoes) {
    constexpr int kBoxes = 6;
    Broadphase bullet(kBoxes), ours(kBoxes);
    int pairs = 0;
    for (int step = 0; step < 60; ++step) {
        const float way = (step / 4) % 2 ? -1 : 1;  // to and fro, so that boxes meet and part
        for (int i = 0; i < kBoxes; ++i) {
            // Box 0 never moves and is left alone by turns (asleep, it goes to the fixed set);
            // box 1 always moves; the others move and stop by turns.
            if (i == 0 && (step / 5) % 2) continue;
            const bool moves = i == 1 || (i > 1 && (step / (i + 1)) % 2 == 0);
            for (Broadphase* b : {&bullet, &ours}) {
                btBroadphaseProxy& p = *b->proxies[i];
                const btVector3 low = p.m_aabbMin, high = p.m_aabbMax;
                const btVector3 by(moves ? 0.3f * way : 0, 0, moves ? -0.1f * i * way : 0);
                if (moves) b->tree.setAabb(&p, low + by, high + by, &b->dispatcher);
                else if (b == &ours) BulletWorld::keepBox(b->tree, p, &b->dispatcher);
                else b->tree.setAabb(&p, low, high, &b->dispatcher);
            }
        }
        bullet.tree.calculateOverlappingPairs(&bullet.dispatcher);
        ours.tree.calculateOverlappingPairs(&ours.dispatcher);
        ASSERT_EQ(ours.state(), bullet.state()) << "step " << step;
        pairs += bullet.tree.getOverlappingPairCache()->getNumOverlappingPairs();
    }
    EXPECT_GT(pairs, 0);
}

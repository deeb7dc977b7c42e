#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <btBulletCollisionCommon.h>

#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/physics/ZoneDispatcher.hpp"

using namespace zb;

namespace {

btTransform at(btVector3 p, btScalar yawDegrees = 0, btScalar rollDegrees = 0) {
    btQuaternion q;
    q.setEulerZYX(btRadians(rollDegrees), btRadians(yawDegrees), 0);
    return btTransform(q, p);
}

// Bullet's own contact test for such pairs (what the zones heard before): a point at or below zero.
bool bulletSaysOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector gjk(&a, &b, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult && out.m_distance <= 0;
}

// The distance search between the shapes' cores alone, the depth search should it fail.
bool coresOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess, r)) return r.distance <= a.getMargin() + b.getMargin();
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return btGjkEpaSolver2::Penetration(&a, ta, &b, tb, guess, r);
}

btBoxShape box(btVector3 half, btScalar margin = 0.04f) {
    btBoxShape b(half);
    b.setMargin(margin);
    return b;
}

}  // namespace

// A walker's capsule (0.3 m round, 1.8 m tall) against the shapes zones are made of, overlapping,
// touching or apart by a centimetre; the corner of a box counts rounded by its margin.
TEST(PhysicsZoneOverlap, CapsuleAgainstZoneShapes) {
    const btCapsuleShape walker(0.3f, 1.2f);
    const btBoxShape room = box({1, 1, 1});
    const btSphereShape ball(0.5f);
    const btCapsuleShape post(0.2f, 1);
    struct Case {
        const char* what;
        const btConvexShape* zone;
        btTransform zoneAt, walkerAt;
        bool overlap;
    };
    const Case cases[] = {
        {"inside a box", &room, at({0, 0, 0}), at({0.2f, 0, 0}), true},
        {"through a box's face", &room, at({0, 0, 0}), at({1.25f, 0, 0}), true},
        {"a centimetre off a box's face", &room, at({0, 0, 0}), at({1.31f, 0, 0}), false},
        {"lying, a centimetre above a box", &room, at({0, 0, 0}), at({0, 1.31f, 0}, 0, 90), false},
        {"lying on a box's top", &room, at({0, 0, 0}), at({0, 1.29f, 0}, 0, 90), true},
        {"by a turned box's corner", &room, at({0, 0, 0}, 45), at({1.41f + 0.32f, 0, 0}), false},
        {"into a turned box's corner", &room, at({0, 0, 0}, 45), at({1.41f + 0.28f, 0, 0}), true},
        {"in a ball", &ball, at({0, 0, 0}), at({0, 0.5f, 0}), true},
        {"beside a ball", &ball, at({0, 0, 0}), at({0.79f, 0, 0}), true},
        {"a centimetre from a ball", &ball, at({0, 0, 0}), at({0.81f, 0, 0}), false},
        {"against a post", &post, at({0, 0, 0}), at({0.49f, 0.5f, 0}), true},
        {"near a post", &post, at({0, 0, 0}), at({0.51f, 0.5f, 0}), false},
        {"far off", &room, at({0, 0, 0}), at({20, 0, 0}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shapesOverlap(*c.zone, c.zoneAt, walker, c.walkerAt), c.overlap);
        EXPECT_EQ(shapesOverlap(walker, c.walkerAt, *c.zone, c.zoneAt), c.overlap);
        EXPECT_EQ(bulletSaysOverlap(*c.zone, c.zoneAt, walker, c.walkerAt), c.overlap);
    }
}

// Across a sweep past a turned box, a ball and a post, the answer is Bullet's own wherever the
// shapes are more than a millimetre from touching (its depth search rounds within that).
TEST(PhysicsZoneOverlap, AgreesWithBulletsContactTestAcrossASweep) {
    const btCapsuleShape walker(0.3f, 1.2f);
    const btBoxShape room = box({1.5f, 1, 0.75f});
    const btSphereShape ball(0.5f);
    const btCapsuleShape post(0.2f, 1);
    const btConvexShape* zones[] = {&room, &ball, &post};
    int differ = 0, tried = 0;
    for (const btConvexShape* z : zones)
        for (int yaw = 0; yaw < 90; yaw += 15)
            for (int i = 0; i <= 400; ++i) {
                const btTransform zoneAt = at({0, 0.3f, 0}, btScalar(yaw), btScalar(yaw) / 3);
                const btTransform walkerAt = at({-3 + 0.015f * i, 0.01f * (i % 7), 0.4f});
                const bool bullet = bulletSaysOverlap(*z, zoneAt, walker, walkerAt);
                // Only where a millimetre's step either way along the sweep gives Bullet the same answer.
                const btVector3 mm(0.001f, 0, 0);
                if (bulletSaysOverlap(*z, zoneAt, walker, btTransform(walkerAt.getBasis(), walkerAt.getOrigin() + mm)) != bullet ||
                    bulletSaysOverlap(*z, zoneAt, walker, btTransform(walkerAt.getBasis(), walkerAt.getOrigin() - mm)) != bullet)
                    continue;
                ++tried;
                if (shapesOverlap(*z, zoneAt, walker, walkerAt) != bullet) ++differ;
            }
    EXPECT_GT(tried, 5000);
    EXPECT_EQ(differ, 0);
}

// A capsule that is clearly in or clearly clear of a box is answered without the distance
// search, and the answer is the search's own: capsules of each upright, lying or leaning, round
// turned boxes of several sizes and margins, from deep inside to well away.
TEST(PhysicsZoneOverlap, CapsuleAgainstBoxAnswersAsTheDistanceSearch) {
    const btCapsuleShape upright(0.3f, 1.2f), thin(0.05f, 2);
    const btCapsuleShapeX lying(0.25f, 0.8f);
    const btBoxShape room = box({1, 1, 1}), slab = box({3, 0.2f, 2}, 0.01f), post = box({0.1f, 2, 0.1f}, 0.08f);
    const btConvexShape* capsules[] = {&upright, &thin, &lying};
    const btBoxShape* boxes[] = {&room, &slab, &post};
    int differ = 0, tried = 0;
    uint32_t seed = 12345;
    auto next = [&](btScalar lo, btScalar hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * btScalar(seed >> 8) / btScalar(1 << 24);
    };
    for (const btConvexShape* c : capsules)
        for (const btBoxShape* b : boxes)
            for (int i = 0; i < 3000; ++i) {
                const btTransform boxAt = at({next(-1, 1), next(-1, 1), next(-1, 1)}, next(0, 360), next(0, 90));
                const btTransform capsuleAt = at({next(-4, 4), next(-3, 3), next(-4, 4)}, next(0, 360), next(0, 180));
                const bool search = coresOverlap(*b, boxAt, *c, capsuleAt);
                ++tried;
                if (shapesOverlap(*b, boxAt, *c, capsuleAt) != search || shapesOverlap(*c, capsuleAt, *b, boxAt) != search)
                    ++differ;
            }
    EXPECT_EQ(tried, 27000);
    EXPECT_EQ(differ, 0);
}

// A walker crossing a 2 m zone at 0.1 m a frame is in it while its centre is within 1.3 m of the
// zone's middle (the zone's half width and the capsule's radius): one enter, a stay each step
// inside, one leave, from both sides.
TEST(PhysicsZoneOverlap, WalkerCrossingAZoneEntersStaysAndLeaves) {
    struct Log : Behaviour {
        std::vector<std::string> events;
        std::vector<float> at;
        void onZoneEnter(Collider&) override { note("enter"); }
        void onZoneStay(Collider&) override { note("stay"); }
        void onZoneLeave(Collider&) override { note("leave"); }
        void note(const char* what) {
            if (events.empty() || events.back() != what) {
                events.push_back(what);
                at.push_back(transform().position().x);
            }
        }
    };
    World w;
    SceneObject& zone = w.create("zone");
    zone.add<BoxCollider>(Vec3{2, 2, 2}, true);
    SceneObject& walker = w.create("walker");
    walker.add<CapsuleCollider>(0.3f, 1.8f);
    auto& rb = walker.add<RigidBody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& log = walker.add<Log>();
    auto& zoneLog = zone.add<Log>();
    for (int k = 0; k <= 100; ++k) {
        walker.transform().setPosition({-5.05f + 0.1f * k, 0, 0});
        w.frame(0.02f);
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter", "stay", "leave"}));
    EXPECT_EQ(zoneLog.events, log.events);
    ASSERT_EQ(log.at.size(), 3u);
    EXPECT_NEAR(log.at[0], -1.25f, 1e-4f);
    EXPECT_NEAR(log.at[2], 1.35f, 1e-4f);
}

// A walker standing still by a zone keeps its answer only while nothing about the two changes:
// its capsule grown, the zone shrunk or either one moved, standing, is tried again.
TEST(PhysicsZoneOverlap, AWalkerStandingStillIsTriedAgainOnceEitherShapeChanges) {
    struct Log : Behaviour {
        std::vector<std::string> events;
        void onZoneEnter(Collider&) override { events.push_back("enter"); }
        void onZoneLeave(Collider&) override { events.push_back("leave"); }
    };
    World w;
    SceneObject& zone = w.create("zone");
    auto& room = zone.add<BoxCollider>(Vec3{2, 2, 2}, true);
    SceneObject& walker = w.create("walker");
    walker.transform().setPosition({1.35f, 0, 0});  // 5 cm off the zone's face
    auto& capsule = walker.add<CapsuleCollider>(0.3f, 1.8f);
    auto& rb = walker.add<RigidBody>();
    rb.isKinematic = true;
    rb.useGravity = false;
    auto& log = walker.add<Log>();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) w.frame(0.02f);
    };
    frames(5);
    EXPECT_TRUE(log.events.empty());
    capsule.setRadius(0.4f);
    frames(5);
    room.setSize({1.8f, 2, 2});
    frames(5);
    walker.transform().setPosition({1.15f, 0, 0});
    frames(5);
    zone.transform().setPosition({-0.5f, 0, 0});
    frames(5);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
}

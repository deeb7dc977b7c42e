/*
 * Pins down the conventions of the rotation and angle helpers: order and signs of Euler angles,
 * look-at, blending, orbiting, and wrapping and damping in degrees. Rotations are compared by the
 * angle between them, vectors one component at a time. Tolerances absorb float rounding, while
 * range limits and the cases where nothing may change are checked exactly.
 */
#include <gtest/gtest.h>

#include "platform/core/World.hpp"
#include "platform/math/Angles.hpp"
#include "platform/math/Quat.hpp"

using namespace zb;

namespace {
constexpr float kEps = 1e-4f;

void expectNear(Vec3 a, Vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
// Same rotation (q and -q are one rotation).
void expectSameRotation(Quat a, Quat b) { EXPECT_LT(Quat::angle(a, b), 0.05f); }
}  // namespace

TEST(MathEuler, RoundTripsThroughQuaternions) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{20, 0, 0}, Vec3{0, 90, 0}, Vec3{10, 200, 30}, Vec3{350, 45, 300},
                   Vec3{80, 10, 5}}) {
        Vec3 back = Quat::euler(e).angles();
        // Different triples can describe one rotation, so the rotation is compared first. The
        // angles themselves come back only because each pitch here lies within 90 degrees of
        // level, 350 counting as -10.
        expectSameRotation(Quat::euler(back), Quat::euler(e));
        expectNear(back, {wrap360(e.x), wrap360(e.y), wrap360(e.z)}, 0.01f);
    }
}

// The yaw alone is the angles' yaw to the bit, at a gimbal lock too.
TEST(MathEuler, YawAloneIsTheAnglesYaw) {
    for (Vec3 e :
         {Vec3{0, 0, 0}, Vec3{10, 200, 30}, Vec3{350, 45, 300}, Vec3{90, 30, 0}, Vec3{270, 120, 40}}) {
        const Quat q = Quat::euler(e);
        EXPECT_EQ(q.yaw(), q.angles().y) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(MathEuler, AppliesRollThenPitchThenYaw) {
    Quat q = Quat::euler(30, 40, 50);
    // In a quaternion product the right factor acts first: roll 50, then pitch 30, then yaw 40.
    Quat composed = Quat::euler(0, 40, 0) * Quat::euler(30, 0, 0) * Quat::euler(0, 0, 50);
    expectSameRotation(q, composed);
}

TEST(MathEuler, AxesFollowTheSpaceConventions) {
    struct Case {
        Vec3 euler, forward;
    };
    // About 0.342 and 0.940, so a pitch of 20 turns forward to (0, -0.342, 0.940).
    float s = std::sin(20 * kDegToRad), c = std::cos(20 * kDegToRad);
    for (Case t : {Case{{20, 0, 0}, {0, -s, c}},   // positive pitch looks down
                   Case{{0, 90, 0}, {1, 0, 0}},    // positive yaw turns right
                   Case{{0, 0, 90}, {0, 0, 1}}}) {  // roll keeps forward
        expectNear(Quat::euler(t.euler) * Vec3::forward(), t.forward);
    }
    expectNear(Quat::euler(0, 0, 90) * Vec3::right(), {0, 1, 0});
    expectNear(Quat::euler(0, 180, 0) * Vec3{0, 0, -1}, {0, 0, 1});  // "back" of a turned-round thing
}

TEST(MathLookAt, TurnsForwardToThePointKeepingWorldUp) {
    World w;
    Transform& t = w.create("cam").transform();
    t.setPosition({0, 5, -10});
    for (Vec3 target : {Vec3{0, 0, 0}, Vec3{10, 5, -10}, Vec3{-3, 2, 7}}) {
        t.lookAt(target);
        expectNear(t.forward(), (target - t.position()).normalized());
        EXPECT_NEAR(t.right().y, 0, kEps);  // no roll
        EXPECT_GT(t.up().y, 0);
    }
    // The target lies straight below, so the view direction is parallel to world up and no
    // sideways axis follows from the two. Only forward is checked, as the roll is open.
    t.lookAt({0, -100, -10});  // straight down still gives a rotation
    expectNear(t.forward(), {0, -1, 0});
}

TEST(MathNlerp, HitsItsEndpointsAndTakesTheShortArc) {
    Quat a = Quat::euler(0, 10, 0), b = Quat::euler(0, 100, 0);
    expectSameRotation(Quat::nlerp(a, b, 0), a);
    expectSameRotation(Quat::nlerp(a, b, 1), b);
    expectSameRotation(Quat::nlerp(a, b, 2), b);  // clamped
    // The same rotation as b with its signs flipped. Blended as it stands it would take the long
    // way round; halfway from 10 to 100 must still be 55.
    Quat negB{-b.x, -b.y, -b.z, -b.w};
    expectSameRotation(Quat::nlerp(a, negB, 0.5f), Quat::euler(0, 55, 0));
}

TEST(MathRotateAround, OrbitsThePointAndTurnsWithIt) {
    World w;
    Transform& t = w.create("o").transform();
    t.setPosition({3, 1, 0});
    // The offset from the pivot is (1, 1, 0). A quarter turn about up takes +x to -z, giving (0,
    // 1, -1), and adding the pivot gives (2, 1, -1).
    t.rotateAround({2, 0, 0}, Vec3::up(), 90);
    expectNear(t.position(), {2, 1, -1});
    expectNear(t.forward(), {1, 0, 0});
}

TEST(MathAngles, DeltaAngleIsTheShortestSignedDifference) {
    struct Case {
        float from, to, delta;
    };
    // Results lie above -180 and up to 180 inclusive: 0 to 190 is 190 - 360 = -170, while 0 to 180
    // stays 180.
    for (Case c : {Case{10, 350, -20}, Case{350, 10, 20}, Case{0, 180, 180}, Case{0, 190, -170},
                   Case{720, -30, -30}, Case{-90, 90, 180}, Case{45, 45, 0}}) {
        EXPECT_NEAR(deltaAngle(c.from, c.to), c.delta, kEps) << c.from << " -> " << c.to;
    }
}

TEST(MathAngles, Wrap360) {
    struct Case {
        float in, out;
    };
    // For the last case, adding 360 to -1e-7 rounds to 360 itself in float, which must come out as
    // 0 to stay below 360.
    for (Case c : {Case{0, 0}, Case{360, 0}, Case{-30, 330}, Case{725, 5}, Case{-720, 0}, Case{-1e-7f, 0}}) {
        float r = wrap360(c.in);
        EXPECT_NEAR(r, c.out, kEps) << c.in;
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 360);
    }
}

TEST(MathAngles, SmoothDampAngleGoesTheShortWayAndSettles) {
    float angle = 10, velocity = 0;
    bool crossedZero = false;
    for (int i = 0; i < 300; ++i) {
        angle = wrap360(dampAngle(angle, 350, velocity, 0.3f, 1.0f / 60));
        // The short way from 10 to 350 is 20 degrees down through 0, so the angle may never enter
        // the wide arc between them. Once past 0 it wraps to just under 360, which the flag below
        // picks up.
        EXPECT_TRUE(angle <= 10.001f || angle >= 349.999f) << "frame " << i << " at " << angle;
        crossedZero |= angle > 180;
    }
    EXPECT_TRUE(crossedZero);
    EXPECT_NEAR(deltaAngle(angle, 350), 0, 0.01f);
}

TEST(MathAngles, SmoothDampNeitherOvershootsNorMovesWithoutTime) {
    float v = 0;
    EXPECT_EQ(damp(0, 10, v, 0.5f, 0), 0);
    EXPECT_EQ(v, 0);
    float x = 0;
    for (int i = 0; i < 600; ++i) {
        x = damp(x, 10, v, 0.1f, 1.0f / 60);
        ASSERT_LE(x, 10);
    }
    EXPECT_NEAR(x, 10, 1e-3f);
    // The assignment in the argument clears the velocity left by the loop and still passes v by
    // reference. A limit of 5 units a second over 0.1 s allows 0.5.
    float capped = damp(0, 100, v = 0, 1, 0.1f, 5);  // at most 5 units a second
    EXPECT_LE(capped, 0.5f + kEps);
}

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/terrain/Terrain.hpp"
#include "platform/terrain/TerrainCollider.hpp"

using namespace zb;

namespace {

// A 10 × 10 grid of 2 m cells with its corner at (-10, 0, -10), a ramp rising along X and a bump.
Terrain& rampTerrain(World& w) {
    SceneObject& ground = w.create("Ground");
    ground.transform().setPosition({-10, 0, -10});
    auto& terrain = ground.add<Terrain>(10, 10, 2.0f);
    TerrainData& d = terrain.terrainData();
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x) d.setHeight(x, z, 0.3f * x + (x == 5 && z == 5 ? 2.0f : 0.0f));
    ground.add<TerrainCollider>();
    return terrain;
}

TEST(Terrain, HeightsBetweenCornersFollowTheCellsTriangles) {
    TerrainData d(1, 1, 2, 4);
    d.setHeight(0, 0, 0), d.setHeight(1, 0, 1), d.setHeight(0, 1, 2), d.setHeight(1, 1, 5);
    EXPECT_FLOAT_EQ(d.heightAt(0, 0), 0);
    EXPECT_FLOAT_EQ(d.heightAt(2, 2), 5);
    EXPECT_FLOAT_EQ(d.heightAt(1, 0), 0.5f);    // along the lower triangle's edge
    EXPECT_FLOAT_EQ(d.heightAt(1, 1), 1.5f);    // on the diagonal from (1, 0) to (0, 1)
    EXPECT_FLOAT_EQ(d.heightAt(1.5f, 1.5f), 3.25f);  // upper triangle
    EXPECT_FLOAT_EQ(d.heightAt(-5, 9), 2);      // clamped to the grid
}

TEST(Terrain, ItsLowestAndHighestFollowItsHeights) {
    TerrainData d(2, 2, 1, 1);
    EXPECT_EQ(d.lowest(), 0);
    EXPECT_EQ(d.highest(), 0);
    d.setHeight(1, 2, 3);
    d.setHeight(0, 0, -1);
    EXPECT_EQ(d.lowest(), -1);
    EXPECT_EQ(d.highest(), 3);
    d.setHeight(1, 2, 0.5f);  // the highest point comes down
    EXPECT_EQ(d.highest(), 0.5f);
    EXPECT_EQ(d.size().y, 0.5f);
}

TEST(Terrain, RaysMeetTheGroundWhereItsHeightsSay) {
    World w;
    Terrain& terrain = rampTerrain(w);
    for (Vec3 at : {Vec3{-7.3f, 20, 3.1f}, Vec3{0, 20, 0}, Vec3{4.9f, 20, -8.2f}, Vec3{0.5f, 20, 0.7f}}) {
        auto hit = w.physics().raycast(at, {0, -1, 0}, 40, ~0u);
        ASSERT_TRUE(hit) << at.x << "," << at.z;
        EXPECT_NEAR(hit->point.y, terrain.groundHeight(at), 1e-3f) << at.x << "," << at.z;
        EXPECT_GT(hit->normal.y, 0.5f);
    }
    // A slanted ray crossing several cells stops at the bump, and nothing is found off the grid.
    auto slanted = w.physics().raycast({-9, 1.5f, 0}, Vec3{1, -0.05f, 0}.normalized(), 30, ~0u);
    ASSERT_TRUE(slanted);
    EXPECT_LT(slanted->point.x, 0.5f);
    EXPECT_FALSE(w.physics().raycast({30, 20, 30}, {0, -1, 0}, 40, ~0u));
    // Layers count as for any collider.
    terrain.object().setLayer(3);
    EXPECT_FALSE(w.physics().raycast({0, 20, 0}, {0, -1, 0}, 40, 1u << 4));
}

TEST(Terrain, ItsOwnRaysEnterFromOffTheGridAndRaysFromNowhereHitNothing) {
    TerrainData d(4, 4, 1, 1);
    d.setHeight(3, 3, 2);
    // From beyond the grid's low corner, slanting in across several cells to the raised corner.
    const Vec3 from{-2, 3, -2}, to{3, 2, 3};
    auto hit = d.raycast(from, (to - from).normalized(), 20);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, (to - from).length(), 0.05f);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    for (Vec3 nowhere : {Vec3{nan, 5, 1}, Vec3{1, 5, nan}, Vec3{inf, 5, 1}, Vec3{-inf, 5, -inf}})
        EXPECT_FALSE(d.raycast(nowhere, {0, -1, 0}, 20)) << nowhere.x << "," << nowhere.z;
}

TEST(Terrain, BodiesComeToRestOnItsHeights) {
    World w;
    Terrain& terrain = rampTerrain(w);
    SceneObject& ball = w.create("Ball");
    ball.transform().setPosition({-6, 8, 4});
    ball.add<SphereCollider>(0.5f);
    ball.add<RigidBody>().drag = 3;
    ball.get<RigidBody>()->angularDrag = 5;
    // A wide box over the bump, kept level, hangs on the bump's peak alone: every other corner
    // under it lies far below its bottom.
    SceneObject& lid = w.create("Lid");
    lid.transform().setPosition({0, 6, 0});
    lid.add<BoxCollider>(Vec3{3, 0.5f, 3});
    auto& held = lid.add<RigidBody>();
    held.drag = 3;
    held.freezeRotation = true;
    for (int i = 0; i < 150; ++i) w.frame(0.02f);
    const Vec3 at = ball.transform().position();
    EXPECT_NEAR(at.y - 0.5f, terrain.groundHeight(at), 0.15f);
    EXPECT_NEAR(lid.transform().position().y - 0.25f, terrain.groundHeight({0, 0, 0}), 0.1f);
}

// Heights changed once the ground is solid make it solid where they now stand, its range of
// heights read afresh.
TEST(Terrain, RaisedGroundIsSolidWhereItNowStands) {
    World w;
    Terrain& terrain = rampTerrain(w);
    w.frame(0.02f);
    TerrainData& d = terrain.terrainData();
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x) d.setHeight(x, z, d.height(x, z) + 6);
    SceneObject& ball = w.create("Ball");
    ball.transform().setPosition({-6, 14, 4});
    ball.add<SphereCollider>(0.5f);
    ball.add<RigidBody>().drag = 3;
    for (int i = 0; i < 150; ++i) w.frame(0.02f);
    const Vec3 at = ball.transform().position();
    EXPECT_NEAR(at.y - 0.5f, terrain.groundHeight(at), 0.15f);
}

// Bodies meet the ground only while near it: a crate dropped on the ramp lands and settles along
// it, whichever face it lands on, and lifted off it falls free again, its old contacts let go.
TEST(Terrain, ACrateSettlesOnTheRampAndFallsFreeWhenLifted) {
    struct Case {
        const char* name;
        Vec3 size, angles;                    // as dropped: 0.5 m tall either way
        Vec3 (Transform::*upright)() const;  // its own axis that ends up nearest to the sky
    };
    const float slope = 0.15f;  // the ramp's rise per metre
    for (const Case& c : {Case{"flat", {1.2f, 0.5f, 1.4f}, {}, &Transform::up},
                          Case{"on its side", {0.5f, 1.2f, 1.4f}, {0, 0, 90}, &Transform::right}}) {
        SCOPED_TRACE(c.name);
        World w;
        Terrain& terrain = rampTerrain(w);
        SceneObject& crate = w.create("Crate");
        crate.transform().setPosition({-6, 6, 4});
        crate.transform().setLocalAngles(c.angles);
        crate.add<BoxCollider>(c.size);
        crate.add<RigidBody>();
        for (int i = 0; i < 150; ++i) w.frame(0.02f);
        const Vec3 at = crate.transform().position();
        EXPECT_NEAR(at.y - 0.25f / std::cos(std::atan(slope)), terrain.groundHeight(at), 0.05f);
        EXPECT_NEAR(std::fabs((crate.transform().*c.upright)().x), std::sin(std::atan(slope)), 0.02f);
        crate.transform().setPosition(at + Vec3{0, 3, 0});
        for (int i = 0; i < 10; ++i) w.frame(0.02f);
        EXPECT_LT(crate.transform().position().y, at.y + 3 - 0.1f);
        EXPECT_LT(crate.get<RigidBody>()->velocity().y, -1);
    }
}

// A zone riding on a body hears the ground where its box goes below the highest corner under it
// (1.175 m up for the zone's middle), lowered or lifted a centimetre a frame.
TEST(Terrain, AZoneOnABodyMeetsTheGroundWhereItReachesIt) {
    struct Log : Behaviour {
        std::vector<std::string> events;
        std::vector<float> at;
        void onZoneEnter(Collider&) override { note("enter"); }
        void onZoneLeave(Collider&) override { note("leave"); }
        void note(const char* what) {
            events.push_back(what);
            at.push_back(transform().position().y);
        }
    };
    World w;
    rampTerrain(w);
    SceneObject& cart = w.create("Cart");
    auto& rb = cart.add<RigidBody>();
    rb.isKinematic = true;
    SceneObject& zone = w.create("Zone", &cart);
    zone.add<BoxCollider>(Vec3{1, 1, 1}, true);
    auto& log = zone.add<Log>();
    for (int k = 0; k <= 200; ++k) {
        const float down = k <= 100 ? k : 200 - k;
        cart.transform().setPosition({-6, 1.7f - 0.01f * down, 4});
        w.frame(0.02f);
    }
    ASSERT_EQ(log.events, (std::vector<std::string>{"enter", "leave"}));
    EXPECT_NEAR(log.at[0], 1.175f, 0.015f);
    EXPECT_NEAR(log.at[1], 1.175f, 0.015f);
}

// What was found clear of the ground holds only for the ground as it was: a zone riding still
// over it hears the ground raised to meet it, and one lifted clear leaves it.
TEST(Terrain, AZoneHoveringStillHearsTheGroundRaisedUnderIt) {
    struct Log : Behaviour {
        std::vector<std::string> events;
        void onZoneEnter(Collider&) override { events.push_back("enter"); }
        void onZoneLeave(Collider&) override { events.push_back("leave"); }
    };
    World w;
    Terrain& terrain = rampTerrain(w);
    SceneObject& cart = w.create("Cart");
    cart.transform().setPosition({-6, 2, 4});
    cart.add<RigidBody>().isKinematic = true;
    SceneObject& zone = w.create("Zone", &cart);
    zone.add<BoxCollider>(Vec3{1, 1, 1}, true);
    auto& log = zone.add<Log>();
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) w.frame(0.02f);
    };
    frames(20);
    EXPECT_TRUE(log.events.empty());
    TerrainData& d = terrain.terrainData();
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x) d.setHeight(x, z, d.height(x, z) + 1);
    frames(5);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter"}));
    cart.transform().setPosition({-6, 4, 4});
    frames(5);
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter", "leave"}));
}

TEST(Terrain, LayerWeightsReadAndWriteByBlock) {
    TerrainData d(3, 2, 1, 4);
    EXPECT_FLOAT_EQ(d.weight(2, 1, 0), 1);  // bare ground is the first layer
    LayerWeights block = d.layerWeights(1, 0, 5, 5);
    ASSERT_EQ(block.width, 5);
    block.at(0, 1, 3) = 0.6f;
    block.at(4, 4, 3) = 0.9f;  // beyond the grid: left out
    const uint64_t before = d.weightRevision();
    d.setLayerWeights(1, 0, block);
    EXPECT_FLOAT_EQ(d.weight(1, 1, 3), 0.6f);
    EXPECT_GT(d.weightRevision(), before);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "levels/LevelKit.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "player/Arrow.hpp"
#include "player/collisonBus.hpp"

namespace {

constexpr float kStep = 1.0f / 60;

struct ArrowWorld {
    zb::World w;
    zb::SceneObject& arrowObject = w.create("Arrow");
    zb::SceneObject& tagged(const std::string& tag, zb::Vec3 at, bool shown = true) {
        zb::SceneObject& o = w.create(tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.setShown(shown);
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) w.frame(kStep);
    }
    float yaw() const { return arrowObject.transform().angles().y; }
};

// The checkpoint first, then the bay (also hidden), then the other bay; a checkpoint shown only
// later is not picked up; with none left the arrow hides for good.
TEST(Arrow, AimsAtTheCheckPointThenTheBaysThenHides) {
    ArrowWorld aw;
    zb::SceneObject& first = aw.tagged("CheckPoint", {10, 0, 0});
    zb::SceneObject& later = aw.tagged("CheckPoint", {0, 0, -10}, false);
    zb::SceneObject& bay = aw.tagged("Parking", {0, 0, 10});
    zb::SceneObject& other = aw.tagged("otherParking", {-10, 0, 0});
    aw.arrowObject.add<Arrow>();
    aw.frames(1);
    EXPECT_NEAR(aw.yaw(), 90, 0.1f);

    aw.w.destroy(first);
    later.setShown(true);
    bay.setShown(false);
    aw.frames(2);
    EXPECT_NEAR(aw.yaw(), 0, 0.1f);
    aw.w.destroy(bay);
    aw.frames(2);
    EXPECT_NEAR(aw.yaw(), 270, 0.1f);
    aw.w.destroy(other);
    aw.frames(2);
    EXPECT_FALSE(aw.arrowObject.shown());
    aw.tagged("Parking", {5, 0, 5});
    aw.frames(2);
    EXPECT_FALSE(aw.arrowObject.shown());
}

// Standing on its target (or aiming at a point that is not a number) the arrow keeps its last
// direction instead of turning into not-a-number.
TEST(Arrow, ATargetAtItsOwnPositionLeavesItsRotation) {
    ArrowWorld aw;
    zb::SceneObject& bay = aw.tagged("Parking", {0, 0, 10});
    aw.arrowObject.add<Arrow>();
    aw.frames(1);
    bay.transform().setPosition(aw.arrowObject.transform().position());
    aw.frames(1);
    bay.transform().setPosition({NAN, 0, 0});
    aw.frames(1);
    zb::Quat q = aw.arrowObject.transform().rotation();
    for (float c : {q.x, q.y, q.z, q.w}) EXPECT_FALSE(std::isnan(c));
    EXPECT_NEAR(aw.yaw(), 0, 0.1f);
}

// Riding a bus, the arrow turns whenever the bus, its target or its own place or rotation
// changed, to exactly the rotation a fresh look-at gives; with nothing moved it stays as it is.
TEST(Arrow, TurnsAfterItsBusOrItsTargetMovedAsAFreshLookAtWould) {
    ArrowWorld aw;
    zb::SceneObject& bus = aw.w.create("Bus");
    aw.arrowObject.transform().setParent(&bus);
    aw.arrowObject.transform().setLocalPosition({0, 2.6f, 0});
    zb::SceneObject& bay = aw.tagged("Parking", {3, 0, 10});
    aw.arrowObject.add<Arrow>();
    const auto facesTheBay = [&] {
        zb::SceneObject& probe = aw.w.create("Probe");
        probe.transform().setParent(&bus, false);
        probe.transform().setLocalPosition(aw.arrowObject.transform().localPosition());
        probe.transform().lookAt(bay.transform().position());
        const zb::Quat want = probe.transform().localRotation(), got = aw.arrowObject.transform().localRotation();
        aw.w.destroy(probe);
        return want.x == got.x && want.y == got.y && want.z == got.z && want.w == got.w;
    };
    const std::function<void()> moves[] = {
        [] {},
        [&] { bay.transform().setPosition({-7, 1, 4}); },
        [&] { bus.transform().setPosition({2, 0, -3}); },
        [&] { bus.transform().setAngles({0, 35, 0}); },
        [&] { aw.arrowObject.transform().setAngles({0, 90, 0}); },
        [&] { aw.arrowObject.transform().setLocalPosition({1, 2.6f, 0}); },
        [] {},
    };
    for (size_t i = 0; i < std::size(moves); ++i) {
        moves[i]();
        aw.frames(1);
        EXPECT_TRUE(facesTheBay()) << "after move " << i;
    }
}

// The bus's sensor fails the level on touching the obstacle layer and takes the driving
// controls away; other layers, or a director object without a director, change nothing.
TEST(collisonBus, ObstacleLayerRaisesDamageAndHidesTheDrivingControls) {
    for (int layer : {collisonBus::kObstacleLayer, 0, 8}) {
        for (bool director : {true, false}) {
            SCOPED_TRACE("layer " + std::to_string(layer) + (director ? "" : ", no director"));
            LevelWorld lw;
            zb::SceneObject& bus = *lw.gm.playerCar[0];
            bus.add<zb::BoxCollider>(zb::Vec3{2.5f, 2.6f, 8});
            auto& body = bus.add<zb::RigidBody>();
            body.useGravity = false;
            zb::SceneObject& sensor = lw.w.create("collisonBus", &bus);
            sensor.add<zb::BoxCollider>(zb::Vec3{2.7f, 2.3f, 8.3f}, true);
            zb::SceneObject& stranger = lw.w.create("Stranger");
            sensor.add<collisonBus>().GM = director ? lw.director : stranger;
            lw.start(6);
            lw.gm.vehicleControlsCanvas->setEnabled(true);
            zb::SceneObject& cone = lw.w.create("Cone");
            cone.setLayer(layer);
            cone.add<zb::BoxCollider>(zb::Vec3{0.6f, 0.8f, 0.6f});
            cone.transform().setPosition(bus.transform().position() + zb::Vec3{0, 0, 6});
            lw.frames(2);
            bus.transform().setPosition(bus.transform().position() + zb::Vec3{0, 0, 2});  // drives up to it
            lw.frames(2);
            bool fails = director && layer == collisonBus::kObstacleLayer;
            EXPECT_EQ(lw.shown(lw.gm.youLoose), fails);
            EXPECT_EQ(lw.gm.vehicleControlsCanvas->enabled(), !fails);
            EXPECT_TRUE(lw.w.log().lines().empty());
        }
    }
}

}  // namespace

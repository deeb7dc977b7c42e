// What helps and polices the driving: the guide arrow riding above the bus, the bus's sensor
// for the obstacle layer, and the sign by which the arrow finds level 4's parking bay while the
// bay itself still waits hidden in the goal chain.
#include "levels/GameManager.hpp"
#include "platform/physics/Collider.hpp"
#include "player/Arrow.hpp"
#include "player/CarCube.hpp"
#include "player/WireScript.hpp"
#include "player/collisonBus.hpp"
#include "scenes/MainScene.hpp"

namespace mainscene {
namespace {

constexpr Colour kArrowGreen{0.15f, 0.85f, 0.3f, 1};

// A chevron on a shaft, pointing along its +Z.
void arrowModel(SceneObject& arrow) {
    shape(arrow, "shaft", Kind::Box, {0, 0, -0.35f}, {0.22f, 0.12f, 1.1f}, kArrowGreen);
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& barb = shape(arrow, side < 0 ? "barbL" : "barbR", Kind::Box, {side * 0.22f, 0, 0.25f},
                                  {0.2f, 0.12f, 0.8f}, kArrowGreen);
        barb.transform().setLocalAngles({0, side * 40, 0});
    }
}

void parkingSign(zb::World& world) {
    SceneObject* bay = world.find("ParkingBay");
    SceneObject* goals = bay ? bay->parent() : nullptr;
    if (!goals || !goals->parent()) return;
    SceneObject& sign = node(*goals->parent(), "ParkingSign");
    sign.transform().setPosition(bay->transform().position() + Vec3{2.2f, 0, 4.8f});
    sign.setTag("Parking");
    shape(sign, "pole", Kind::Cylinder, {0, 1.2f, 0}, {0.12f, 2.4f, 0.12f}, {0.6f, 0.6f, 0.65f, 1});
    shape(sign, "board", Kind::Box, {0, 2.5f, 0}, {0.9f, 0.9f, 0.06f}, {0.1f, 0.3f, 0.85f, 1});
    // A "P" facing the road the bus comes along.
    struct Stroke {
        Vec3 at, size;
    };
    for (const Stroke& s : {Stroke{{-0.15f, 2.5f, -0.04f}, {0.12f, 0.6f, 0.02f}}, Stroke{{0, 2.74f, -0.04f}, {0.3f, 0.12f, 0.02f}},
                            Stroke{{0, 2.5f, -0.04f}, {0.3f, 0.1f, 0.02f}}, Stroke{{0.12f, 2.62f, -0.04f}, {0.1f, 0.3f, 0.02f}}})
        shape(sign, "letter", Kind::Box, s.at, s.size, {1, 1, 1, 1});
}

}  // namespace

void buildGuides(zb::World& world, GameManager& gm) {
    SceneObject* bus = gm.playerCar.empty() ? nullptr : gm.playerCar[0].get();
    if (!bus) return;
    bus->add<CarCube>().GM = gm;

    // A little larger than the bus's body, so that it meets an obstacle first; clear of the road.
    SceneObject& sensor = node(*bus, "collisonBus", {0, 0.1f, 0});
    sensor.add<zb::BoxCollider>(Vec3{2.7f, 2.3f, 8.3f}, true);
    sensor.add<collisonBus>().GM = gm.object();

    SceneObject& arrow = node(*bus, "Arrow", {0, 2.6f, 0});
    arrow.add<Arrow>();
    auto& wire = arrow.add<WireScript>();
    wire.Player = *bus;
    wire.GM = gm;
    arrowModel(arrow);
    parkingSign(world);
}

}  // namespace mainscene

// The doors of the play scene: the front doors of the house and the school open for the
// player's walker from outside, the bathroom's and the classroom's from inside; each swings
// away from a walker coming in and closes behind it. Front doors sit in their buildings' door
// gaps, the bathroom's at the end of its wall; the classroom gets a partition with a doorway.
#include <cmath>

#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/FlagSwing.hpp"
#include "platform/physics/Collider.hpp"
#include "player/DoorClose.hpp"
#include "player/door.hpp"
#include "scenes/MainScene.hpp"

namespace mainscene {
namespace {

constexpr Colour kDoorWood{0.45f, 0.28f, 0.15f, 1};
constexpr Colour kPartition{0.9f, 0.88f, 0.82f, 1};
constexpr float kDoorHeight = 2.2f;
constexpr float kLeafThickness = 0.08f;
constexpr float kSwungOpen = -95;  // towards the door's +Z, away from a walker coming in

struct Doorway {
    Vec3 at;      // the middle of the gap on the floor, in the parent's axes
    float yaw;    // the door's +Z is the way in
    float width;
    float reach;  // how far either side of the gap a walker opens it
};

// The door object: its zone and animator, a hinge at one jamb that swings with the flags, and
// the solid leaf on the hinge.
SceneObject& doorObject(SceneObject& parent, const std::string& name, const Doorway& d, const char* openFlag,
                        const char* closeFlag) {
    SceneObject& o = node(parent, name, d.at);
    o.transform().setLocalAngles({0, d.yaw, 0});
    auto& zone = o.add<zb::BoxCollider>(Vec3{d.width, kDoorHeight, 2 * d.reach}, true);
    zone.setCenter({0, kDoorHeight / 2, 0});
    auto& anim = o.add<zb::Animator>();
    anim.setBool("idle", true);
    SceneObject& hinge = node(o, "hinge", {-d.width / 2, 0, 0});
    auto& swing = hinge.add<zb::FlagSwing>();
    swing.animator = anim;
    swing.setStates({{openFlag, kSwungOpen}, {closeFlag, 0}});
    shape(hinge, "leaf", Kind::Box, {d.width / 2, kDoorHeight / 2, 0}, {d.width, kDoorHeight, kLeafThickness},
          kDoorWood, true);
    shape(hinge, "knob", Kind::Sphere, {d.width - 0.12f, 1, 0}, {0.08f, 0.08f, 0.14f}, {0.85f, 0.75f, 0.3f, 1});
    return o;
}

void outsideDoor(SceneObject& parent, const std::string& name, const Doorway& d, GameManager& gm) {
    SceneObject& o = doorObject(parent, name, d, "inside", "close");
    auto& behaviour = o.add<door>();
    behaviour.GM = gm;
    behaviour.anim = *o.get<zb::Animator>();
}

void insideDoor(SceneObject& parent, const std::string& name, const Doorway& d) {
    SceneObject& o = doorObject(parent, name, d, "InsideDoorOpen", "InsideDoorClose");
    o.add<DoorClose>().anim = *o.get<zb::Animator>();
}

// A building's front door fills the lower part of its door gap, a lintel the rest.
void frontDoor(SceneObject& building, const std::string& name, GameManager& gm) {
    SceneObject* wall = building.findChild("frontWallA");
    const zb::Shape* wallShape = wall ? wall->get<zb::Shape>() : nullptr;
    if (!wallShape) return;
    const float x = wall->transform().localPosition().x, height = wallShape->size.y, gap = 2.4f;
    outsideDoor(building, name, {{x, 0, 0}, 90, gap, 2.2f}, gm);
    shape(building, name + "Lintel", Kind::Box, {x, (height + kDoorHeight) / 2, 0},
          {wallShape->size.x, height - kDoorHeight, gap}, wallShape->colour, true);
}

// A straight wall along X or Z from `from` to `to`, with a doorway of `width` at `door` under a
// lintel.
void partition(SceneObject& parent, const std::string& name, Vec3 from, Vec3 to, Vec3 door, float width,
               float height) {
    const Vec3 along = (to - from).normalized();
    const float total = (to - from).length(), doorAt = (door - from).dot(along), t = 0.15f;
    auto piece = [&](const char* part, float start, float end, float bottom) {
        Vec3 mid = from + along * ((start + end) / 2) + Vec3{0, (bottom + height) / 2, 0};
        float length = end - start, tall = height - bottom;
        Vec3 size = std::abs(along.x) > 0.5f ? Vec3{length, tall, t} : Vec3{t, tall, length};
        shape(parent, name + part, Kind::Box, mid, size, kPartition, true);
    };
    piece("A", 0, doorAt - width / 2, 0);
    piece("B", doorAt + width / 2, total, 0);
    piece("Lintel", doorAt - width / 2, doorAt + width / 2, kDoorHeight);
}

}  // namespace

void buildDoors(zb::World& world, GameManager& gm) {
    if (SceneObject* house = world.find("house")) frontDoor(*house, "FrontDoor", gm);
    if (SceneObject* school = world.find("School")) {
        frontDoor(*school, "SchoolDoor", gm);
        // The classroom of the desks, off the hall with the shelf and the teacher.
        partition(*school, "ClassroomWall", {2.5f, 0, -7.85f}, {2.5f, 0, 7.85f}, {2.5f, 0, 3.2f}, 1.4f, 6);
        insideDoor(*school, "ClassroomDoor", {{2.5f, 0, 3.2f}, -90, 1.4f, 1.6f});
    }
    // The bathroom's doorway between the end of its wall and the house's side wall.
    if (SceneObject* inside = world.find("houseInside")) insideDoor(*inside, "BathroomDoor", {{-2, 0, 4.2f}, -90, 1.3f, 1.2f});
}

}  // namespace mainscene

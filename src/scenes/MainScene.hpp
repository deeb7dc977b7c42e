#pragma once
// The play scene "MainScene", built in three areas that each wire their part of the level
// director: the world and the twelve levels, the figures, bus and cameras, and the UI panels.
#include <string>

#include "platform/core/SceneObject.hpp"
#include "platform/core/Shape.hpp"
#include "platform/core/World.hpp"
#include "platform/math/Vec3.hpp"

class GameManager;

namespace mainscene {

// The names every part of the scene speaks in.
using zb::Colour;
using zb::SceneObject;
using zb::Vec3;
using Kind = zb::Shape::Kind;

// Physics layer of buildings and walls: the follow camera's line of sight stops at it.
constexpr int kSceneryLayer = 8;
// Physics layer of what a driver must not touch: the bus's sensor fails the level on it.
constexpr int kObstacleLayer = 10;
// Height of the bus's origin (the middle of its body) when it stands on its wheels.
constexpr float kBusRestHeight = 1.3f;

// A child object at a local position.
zb::SceneObject& node(zb::SceneObject& parent, const std::string& name, zb::Vec3 at = {});
// A child drawn as a primitive (and, when `solid`, with a matching collider).
zb::SceneObject& shape(zb::SceneObject& parent, const std::string& name, zb::Shape::Kind kind,
                       zb::Vec3 at, zb::Vec3 size, zb::Colour colour, bool solid = false);
// A tagged trigger zone standing on the ground, drawn as a glowing pad (red for the hazards).
// Its origin is `at`, whose y is the origin's height above the ground (a bus stop's origin is
// where the bus is snapped to); the volume and the pad stay on the ground.
zb::SceneObject& zone(zb::SceneObject& parent, const std::string& name, const std::string& tag,
                      zb::Vec3 at, zb::Vec3 size, float yaw = 0);

// Ground, lights, the house, its interior, the school, roads and the twelve level roots with
// their start markers.
void buildWorld(zb::World& world, GameManager& gm);
// The walker, the driver, the bus, the main camera with its fixed views, the losing camera riding
// with the bus, the cut-scene groups.
void buildActors(zb::World& world, GameManager& gm);
// The play canvas (HUD, cards, panels), the driving controls and the ad objects.
void buildUi(zb::World& world, GameManager& gm);
// The doors of the house, the bathroom, the school and the classroom.
void buildDoors(zb::World& world, GameManager& gm);
// The guide arrow and the obstacle sensor on the bus.
void buildGuides(zb::World& world, GameManager& gm);
// The terrain under the town, its season painter and screenshot key, the bystanders of levels 5, 9, 10.
void buildLiving(zb::World& world, GameManager& gm);
// The creature's hunt sets out when the level's card is confirmed (after the UI is built).
void setOffHunts(zb::World& world);
// The driving package on the bus, with the driving controls' pedals and steering bound to it.
void buildDriving(zb::World& world, GameManager& gm);

}  // namespace mainscene

// The town of the play scene: ground, roads, the house, the school, the driving-test course,
// and the twelve level roots with their goal chains, kids and start markers.
#include <array>

#include "cameras/RefreshPosition.hpp"
#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Figure.hpp"
#include "platform/core/Light.hpp"
#include "platform/physics/Collider.hpp"
#include "scenes/MainScene.hpp"

namespace mainscene {
namespace {

constexpr Colour kAsphalt{0.25f, 0.25f, 0.27f, 1};
constexpr Colour kWall{0.92f, 0.86f, 0.74f, 1};
constexpr Colour kRoof{0.7f, 0.25f, 0.2f, 1};
constexpr Colour kSchoolWall{0.85f, 0.7f, 0.45f, 1};
constexpr Colour kWood{0.55f, 0.38f, 0.22f, 1};
constexpr Colour kTile{0.8f, 0.9f, 0.95f, 1};
constexpr Colour kSchoolFloor{0.5f, 0.56f, 0.62f, 1};
constexpr Colour kCone{1, 0.45f, 0.05f, 1};

// Where things stand (world units; the road runs along +Z at x = 10).
constexpr Vec3 kHouse{-10, 0, 0};
constexpr Vec3 kSchool{-10, 0, 130};
// The driving-test course runs along +Z from its start line, where the bus of level 11 stands:
// beside the road's driving start, so that one fixed view frames both openings.
constexpr Vec3 kCourse{36, 0, 20};

// A building shell: four walls with a door gap in the wall facing +X (the road), and a roof.
// "doorway" just outside the gap and "hall" just inside are the places a walker heads for to
// go in or out.
SceneObject& building(SceneObject& parent, const std::string& name, Vec3 at, Vec3 size, Colour wall,
                      Colour roof) {
    SceneObject& b = node(parent, name, at);
    const float hx = size.x / 2, hz = size.z / 2, h = size.y, t = 0.3f, door = 2.4f;
    const float side = (size.z - door) / 2;
    shape(b, "backWall", Kind::Box, {-hx, h / 2, 0}, {t, h, size.z}, wall, true);
    shape(b, "leftWall", Kind::Box, {0, h / 2, -hz}, {size.x, h, t}, wall, true);
    shape(b, "rightWall", Kind::Box, {0, h / 2, hz}, {size.x, h, t}, wall, true);
    shape(b, "frontWallA", Kind::Box, {hx, h / 2, -hz + side / 2}, {t, h, side}, wall, true);
    shape(b, "frontWallB", Kind::Box, {hx, h / 2, hz - side / 2}, {t, h, side}, wall, true);
    shape(b, "roof", Kind::Box, {0, h + 0.2f, 0}, {size.x + 1, 0.4f, size.z + 1}, roof);
    node(b, "doorway", {hx + 1, 0, 0});
    node(b, "hall", {hx - 1.5f, 0, 0});
    return b;
}

void buildGround(zb::World& world) {
    SceneObject& ground = world.create("Ground");  // its grass is the terrain's (buildLiving)
    shape(ground, "MainRoad", Kind::Box, {10, 0.01f, 60}, {8, 0.02f, 200}, kAsphalt);
    shape(ground, "SchoolLot", Kind::Box, {14, 0.01f, 126}, {16, 0.02f, 24}, kAsphalt);
    shape(ground, "CourseRoad", Kind::Box, kCourse + Vec3{0, 0.01f, 55}, {8, 0.02f, 120}, kAsphalt);
    shape(ground, "HouseWalk", Kind::Box, {1, 0.01f, 0}, {10, 0.02f, 2}, kAsphalt);
    shape(ground, "SchoolWalk", Kind::Box, {3, 0.01f, 130}, {6, 0.02f, 2}, kAsphalt);
    // A fence round the edge, so that nothing driven or walked falls off the world.
    for (float side : {-1.0f, 1.0f}) {
        shape(ground, "Fence", Kind::Box, {side * 200, 0.75f, 0}, {1, 1.5f, 400}, kWood, true);
        shape(ground, "Fence", Kind::Box, {0, 0.75f, side * 200}, {400, 1.5f, 1}, kWood, true);
    }
    // Homes of the kids along the road.
    for (int i = 0; i < 4; ++i) {
        float z = 30.0f + 25 * i;
        building(ground, "KidHome" + std::to_string(i + 1), {24, 0, z}, {8, 3.5f, 8}, kWall, kRoof);
    }

    SceneObject& sun = world.create("Sun");
    sun.transform().setAngles({50, -30, 0});
    sun.add<zb::Light>().intensity = 1.1f;
    SceneObject& lamp = world.create("HouseLamp");
    lamp.transform().setPosition(kHouse + Vec3{0, 3, 0});
    auto& bulb = lamp.add<zb::Light>();
    bulb.kind = zb::Light::Kind::Point;
    bulb.range = 12;
    bulb.colour = {1, 0.95f, 0.8f, 1};
}

void buildBuildings(zb::World& world, GameManager& gm) {
    SceneObject& town = world.create("Town");
    SceneObject& house = building(town, "house", kHouse, {12, 5, 10}, kWall, kRoof);
    gm.house = house;

    SceneObject& inside = world.create("houseInside");
    inside.transform().setPosition(kHouse);
    // Floors run under the walls to their outer faces: a gap at their foot would show the grass.
    shape(inside, "floor", Kind::Box, {0, 0.02f, 0}, {12.3f, 0.04f, 10.3f}, kWood);
    shape(inside, "bathroomWall", Kind::Box, {-2, 1.5f, 1.5f}, {0.2f, 3, 4}, kTile, true);
    // The counter under the basin stands on the floor, so that a walker stops at it.
    shape(inside, "basin", Kind::Box, {-4.5f, 0.5f, 3.8f}, {1.2f, 1, 0.8f}, kTile, true);
    shape(inside, "mirror", Kind::Box, {-4.5f, 1.8f, 4.6f}, {1, 0.8f, 0.05f}, {0.7f, 0.85f, 0.95f, 1});
    shape(inside, "bed", Kind::Box, {-4, 0.3f, -3}, {2, 0.6f, 3}, {0.3f, 0.4f, 0.8f, 1}, true);
    shape(inside, "table", Kind::Box, {2, 0.4f, -2.5f}, {1.5f, 0.8f, 1}, kWood, true);
    gm.houseInside = inside;

    SceneObject& school = building(town, "School", kSchool, {20, 6, 16}, kSchoolWall, kRoof);
    shape(school, "floor", Kind::Box, {0, 0.02f, 0}, {20.3f, 0.04f, 16.3f}, kSchoolFloor);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            shape(school, "desk" + std::to_string(row * 3 + col + 1), Kind::Box,
                  {-6.0f + 3 * col, 0.4f, 2.0f + 3 * row}, {1.2f, 0.8f, 0.8f}, kWood, true);
    shape(school, "shelf", Kind::Box, {6, 1, -6.5f}, {3, 2, 0.6f}, kWood, true);
    // The back row behind the first desks, along which a pupil reaches a seat.
    node(school, "backRow", {8.5f, 0, 3.2f});
    gm.School = school;
}

// Start poses: LevelPositions by level, busPos for the vehicle, CarPositions for spare spots.
struct Pose {
    Vec3 at;
    float yaw;
};
// Most on-foot levels put their first goal straight ahead of the start.
constexpr std::array<Pose, 12> kLevelStarts{{
    {{-14.5f, 0, -1}, 0},   // 1 by the bed, the basin ahead
    {{2, 0, -4}, 90},       // 2 driver facing the bus door
    {{-11, 0, -1}, 180},    // 3 bedroom, the bag ahead
    {{10, kBusRestHeight, 20}, 0},  // 4 the bus on the road
    {{3, 0, 130}, -90},     // 5 at the school door
    {{6, 0, 117}, 0},       // 6 driver in the school lot, the bucket ahead
    {{4, 0, 129}, -90},     // 7 outside the door, the teacher in sight inside
    {{4, 0, -4}, 90},       // 8 driver facing the bus door
    {{-11, 0, -1}, 90},     // 9 facing the front door
    {{0, 0, -4}, 90},       // 10 driver facing the bus door
    {kCourse, 0},           // 11 (the bus uses busPos[2])
    {{4, 0, -4}, 90},       // 12 driver facing the bus door
}};
constexpr std::array<Pose, 4> kBusStarts{{
    {{10, kBusRestHeight, -4}, 0},         // levels 2, 8, 10
    {{10, kBusRestHeight, 2}, 0},          // level 3
    {kCourse + Vec3{0, kBusRestHeight, 0}, 0},  // level 11
    {{10, kBusRestHeight, -4}, 0},         // level 12 (where cut-scene 2 shows it)
}};

std::vector<GameManager::ObjectRef> markers(zb::World& world, const std::string& group,
                                            const std::string& prefix, const auto& poses) {
    SceneObject& root = world.create(group);
    std::vector<GameManager::ObjectRef> out;
    for (size_t i = 0; i < poses.size(); ++i) {
        SceneObject& m = node(root, prefix + std::to_string(i + 1), poses[i].at);
        m.transform().setLocalAngles({0, poses[i].yaw, 0});
        out.emplace_back(m);
    }
    return out;
}

// One level root: child 0 the goal chain (only its first goal shown), child 1 the kids (hidden).
struct LevelRoot {
    SceneObject& root;
    SceneObject& goals;
    SceneObject& kids;
};
LevelRoot levelRoot(SceneObject& levelsGroup, int level) {
    SceneObject& root = node(levelsGroup, "Level" + std::to_string(level));
    root.setShown(false);
    return {root, node(root, "Goals"), node(root, "Kids")};
}

SceneObject& kid(SceneObject& kids, const std::string& name, Vec3 at, Colour shirt) {
    SceneObject& k = node(kids, name, at);
    k.transform().setLocalAngles({0, -90, 0});
    auto& figure = k.add<zb::Figure>();
    figure.height = 1.1f;
    figure.body = shirt;
    k.add<zb::Animator>().setBool("idle", true);
    k.setShown(false);
    return k;
}

// Bus stops: a "KidPick" zone on the road for each, its kid waiting at the kerb.
void busStops(LevelRoot& l, std::initializer_list<float> stopsZ) {
    int n = 0;
    for (float z : stopsZ) {
        ++n;
        zone(l.goals, "BusStop" + std::to_string(n), "KidPick", {10, kBusRestHeight, z}, {4, 3, 4});
        kid(l.kids, "Kid" + std::to_string(n), {15, 0, z}, {0.9f - 0.2f * n, 0.3f, 0.2f + 0.2f * n, 1});
    }
}

// The finish line at the second desk of the front row and, after it in the chain, the seat
// behind that desk, facing it.
void classSeat(SceneObject& goals) {
    zone(goals, "ClassDesk", "finishLine", kSchool + Vec3{-3, 0, 3.2f}, {1.2f, 2, 1.2f});
    node(goals, "Seat", kSchool + Vec3{-3, 0.45f, 3}).transform().setLocalAngles({0, 180, 0});
}

void hideAllButFirstGoal(SceneObject& goals) {
    for (int i = 1; i < goals.transform().childCount(); ++i) goals.child(i)->setShown(false);
}

void buildLevels(zb::World& world, GameManager& gm) {
    SceneObject& group = world.create("levels");
    std::vector<LevelRoot> roots;
    for (int level = 1; level <= 12; ++level) roots.push_back(levelRoot(group, level));
    const Vec3 house = kHouse, school = kSchool;

    // 1: wake up and wash at the bathroom basin.
    zone(roots[0].goals, "WashBasin", "WashFace", house + Vec3{-4.5f, 0, 3}, {1.5f, 2, 1.2f});

    // 2 and 10: board the bus, two stops, the school gate.
    for (int i : {1, 9}) {
        zone(roots[i].goals, "BusDoor", "sit", {7.6f, 0, -4}, {1.4f, 2, 2});
        busStops(roots[i], i == 1 ? std::initializer_list<float>{30, 60} : std::initializer_list<float>{45, 80});
        zone(roots[i].goals, "SchoolGate", "finishLine", {10, 0, 110}, {8, 3, 3});
    }

    // 3: the bag in the bedroom, then the waiting bus.
    SceneObject& bagZone = zone(roots[2].goals, "BagSpot", "BagPick", house + Vec3{-1, 0, -3.5f}, {1.2f, 2, 1.2f});
    shape(bagZone, "bagGlow", Kind::Sphere, {0, 0.2f, 0}, {0.3f, 0.3f, 0.3f}, {1, 1, 0.4f, 0.6f});
    shape(bagZone, "bagTarget", Kind::Box, {0, 0.2f, -0.6f}, {0.4f, 0.4f, 0.2f}, {0.2f, 0.5f, 0.9f, 1});
    zone(roots[2].goals, "WaitingBus", "finishLine", {7.6f, 0, 2}, {1.4f, 2, 2});

    // 4: along the road to the school lot and into the bay.
    zone(roots[3].goals, "CheckPoint1", "CheckPoint", {10, 0, 55}, {8, 3, 2});
    zone(roots[3].goals, "CheckPoint2", "CheckPoint", {10, 0, 95}, {8, 3, 2});
    SceneObject& bay = node(roots[3].goals, "ParkingBay", {16, 0, 126});
    bay.setTag("Parking");
    shape(bay, "lines", Kind::Box, {0, 0.02f, 0}, {3.4f, 0.02f, 9}, {1, 1, 1, 0.8f});
    zone(bay, "FrontZone", "Front", {0, 0, 2.5f}, {3, 3, 3});
    zone(bay, "BackZone", "Back", {0, 0, -2.5f}, {3, 3, 3});

    // 5: the book from the shelf, then the seat (child 1 of the chain at the finish line).
    zone(roots[4].goals, "BookShelf", "BookPick", school + Vec3{6, 0, -5.5f}, {1.5f, 2, 1.2f}, 180);
    classSeat(roots[4].goals);

    // 6: the bucket, then the four dirty spots around the parked bus (the last one wins).
    zone(roots[5].goals, "BucketSpot", "BookPick", {6, 0, 122}, {1.5f, 2, 1.5f}, 90);
    // Beside the bus, clear of its sides: the bus itself must not stand in a cleaning zone.
    const std::array<Vec3, 4> spots{{{13.6f, 0, 123.7f}, {13.6f, 0, 128.3f}, {18.4f, 0, 128.3f}, {18.4f, 0, 123.7f}}};
    for (int n = 0; n < 4; ++n)
        zone(roots[5].goals, "BMud" + std::to_string(n + 1), "BusClean", spots[n], {1.2f, 2, 1.2f}, n < 2 ? 90 : -90);
    // Round the bus's nose from one side to the other.
    node(roots[5].root, "busNoseLeft", {13.6f, 0, 131.5f});
    node(roots[5].root, "busNoseRight", {18.4f, 0, 131.5f});

    // 7: back to the class past the teacher.
    classSeat(roots[6].goals);
    SceneObject& teacher = node(roots[6].root, "Teacher", school + Vec3{4, 0, -2});
    teacher.add<zb::Figure>().body = {0.6f, 0.1f, 0.4f, 1};
    teacher.add<zb::Animator>().setBool("idle", true);
    zone(teacher, "TeacherSight", "Detect", {0, 0, 0}, {5, 2, 5});

    // 8: board, drop the kids at their homes, back to the depot.
    zone(roots[7].goals, "BusDoor", "sit", {7.6f, 0, -4}, {1.4f, 2, 2});
    busStops(roots[7], {30, 55, 80});
    zone(roots[7].goals, "Depot", "finishLine", {10, 0, 115}, {8, 3, 3});

    // 9: out of the house into the new day.
    zone(roots[8].goals, "HouseDoor", "CheckPoint", house + Vec3{6.5f, 0, 0}, {1.5f, 2.5f, 2.4f});
    zone(roots[8].goals, "FrontYard", "finishLine", {4, 0, 0}, {2, 2, 3});

    // 11: the driving test: checkpoints, cones that must not be hit, verges that end it.
    zone(roots[10].goals, "Gate1", "CheckPoint", kCourse + Vec3{0, 0, 35}, {8, 3, 2});
    zone(roots[10].goals, "Gate2", "CheckPoint", kCourse + Vec3{0, 0, 70}, {8, 3, 2});
    zone(roots[10].goals, "FinishLine", "finishLine", kCourse + Vec3{0, 0, 105}, {8, 3, 2});
    SceneObject& cones = node(roots[10].root, "Obstacles");
    for (int i = 0; i < 6; ++i) {
        float x = (i % 2 ? 2.2f : -2.2f), z = 20.0f + 13 * i;
        SceneObject& cone = shape(cones, "Cone" + std::to_string(i + 1), Kind::Cylinder, kCourse + Vec3{x, 0.4f, z},
                                  {0.6f, 0.8f, 0.6f}, kCone);
        cone.setTag("Hit");
        cone.setLayer(kObstacleLayer);
        cone.add<zb::BoxCollider>(Vec3{0.6f, 0.8f, 0.6f});
    }
    SceneObject& verges = node(roots[10].root, "Verges");
    for (float side : {-1.0f, 1.0f})
        zone(verges, side < 0 ? "LeftVerge" : "RightVerge", "DestroyBus", kCourse + Vec3{side * 6, 0, 55},
             {3, 3, 120});

    // 12: board, collect the kids, ride out on the tour.
    zone(roots[11].goals, "BusDoor", "sit", {7.6f, 0, -4}, {1.4f, 2, 2});
    busStops(roots[11], {20, 70});
    zone(roots[11].goals, "TourEnd", "finishLine", {10, 0, 150}, {8, 3, 3});

    for (LevelRoot& l : roots) {
        hideAllButFirstGoal(l.goals);
        gm.levels.emplace_back(l.root);
    }
}

}  // namespace

void buildWorld(zb::World& world, GameManager& gm) {
    buildGround(world);
    buildBuildings(world, gm);
    buildLevels(world, gm);
    gm.LevelPositions = markers(world, "LevelPositions", "LevelPosition", kLevelStarts);
    world.find("LevelPositions")->add<RefreshPosition>().GM = gm;
    gm.busPos = markers(world, "busPos", "busPos", kBusStarts);
    constexpr std::array<Pose, 3> kSpare{
        {{{16, kBusRestHeight, 126}, 0}, {{10, kBusRestHeight, -4}, 0}, {kCourse + Vec3{0, kBusRestHeight, 0}, 0}}};
    gm.CarPositions = markers(world, "CarPositions", "CarPosition", kSpare);
}

}  // namespace mainscene

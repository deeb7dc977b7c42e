// One physics step and ray casts in a small world like a level's: a vehicle driving in a circle
// over a ground slab, 50 static boxes around it and 20 zones on its path; and one step of the
// driven bus on the play scene's size of terrain, its four wheel rays included, and one wheel ray.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/World.hpp"
#include "platform/packages/VehicleDriving.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"
#include "platform/terrain/Terrain.hpp"
#include "platform/terrain/TerrainCollider.hpp"
#include "platform/ui/Canvas.hpp"

using namespace zb;

namespace {

constexpr float kStep = 0.02f;
constexpr float kRadius = 15;

struct Level {
    World world;
    RigidBody* vehicle = nullptr;
    float angle = 0;

    Level() {
        SceneObject& ground = world.create("ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.add<BoxCollider>(Vec3{100, 1, 100});
        for (int i = 0; i < 50; ++i) {
            float a = i * 0.1257f;
            SceneObject& box = world.create("box");
            box.transform().setPosition({std::cos(a) * 30, 1, std::sin(a) * 30});
            box.add<BoxCollider>(Vec3{2, 2, 2});
            box.setLayer(8);
        }
        for (int i = 0; i < 20; ++i) {
            float a = i * 0.3142f;
            SceneObject& zone = world.create("zone");
            zone.transform().setPosition({std::cos(a) * kRadius, 1, std::sin(a) * kRadius});
            zone.add<BoxCollider>(Vec3{3, 3, 3}, true);
        }
        SceneObject& bus = world.create("bus");
        bus.transform().setPosition({kRadius, 1.1f, 0});
        bus.add<BoxCollider>(Vec3{2.5f, 2, 6});
        vehicle = &bus.add<RigidBody>();
        vehicle->mass = 1500;
        vehicle->drag = 0.05f;
        vehicle->freezeRotation = true;
        world.frame(kStep);
    }

    // Steers along the circle, so that the zones are entered and left as in play.
    void step() {
        angle += 0.02f;
        vehicle->setVelocity(Vec3{-std::sin(angle), 0, std::cos(angle)} * (kRadius * 1.0f));
        world.physics().simulate(kStep, kStep);
    }
};

// 400 m of rolling ground in 2 m cells, a bus on four wheels driving a wide circle over it.
struct BusOnTerrain {
    World world;
    VehicleDriving* bus = nullptr;

    BusOnTerrain() {
        SceneObject& ground = world.create("Terrain");
        ground.transform().setPosition({-200, 0, -200});
        TerrainData& d = ground.add<Terrain>(200, 200, 2.0f).terrainData();
        for (int z = 0; z <= 200; ++z)
            for (int x = 0; x <= 200; ++x) d.setHeight(x, z, 1.5f * std::sin(x * 0.07f) * std::cos(z * 0.05f));
        ground.add<TerrainCollider>();
        SceneObject& body = world.create("Bus");
        body.transform().setPosition({0, 3, 0});
        body.add<BoxCollider>(Vec3{2.5f, 2.6f, 8});
        body.add<RigidBody>().mass = 9000;
        const Vec3 wheels[] = {{-1.15f, -0.85f, 2.6f}, {1.15f, -0.85f, 2.6f}, {-1.15f, -0.85f, -2.6f}, {1.15f, -0.85f, -2.6f}};
        for (const Vec3& at : wheels) world.create("wheel", &body).transform().setLocalPosition(at);
        bus = &body.add<VehicleDriving>();
        bus->motorForce = 20000;
        world.frame(kStep);
        world.input().setDrive(0.6f, 0.3f);
        SceneObject& controls = world.create("controls");
        bus->controls = controls.add<Canvas>();
        for (int i = 0; i < 120; ++i) world.frame(kStep);
    }
};

void BM_BusOnTerrainStep(benchmark::State& state) {
    BusOnTerrain level;
    for (auto _ : state) level.world.physics().simulate(kStep, kStep);
    state.counters["wheels on ground"] = level.bus->wheelsOnGround();
}
BENCHMARK(BM_BusOnTerrainStep)->Unit(benchmark::kMicrosecond);

void BM_BareLoop(benchmark::State& state) {
    int n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(++n);
}
BENCHMARK(BM_BareLoop);

void BM_PhysicsStep(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.step();
}
BENCHMARK(BM_PhysicsStep);

void BM_PhysicsRaycast(benchmark::State& state) {
    Level level;
    for (auto _ : state)
        benchmark::DoNotOptimize(level.world.physics().raycast({0, 1, 0}, {1, 0, 0}, 50, 1u << 8));
}
BENCHMARK(BM_PhysicsRaycast);

// Three rays side by side through the ring of boxes, as the follow camera casts them.
void BM_PhysicsRaycasts(benchmark::State& state) {
    Level level;
    const Vec3 from[] = {{0, 1, -0.3f}, {0, 1, 0}, {0, 1, 0.3f}};
    std::optional<RayHit> hits[3];
    for (auto _ : state) {
        level.world.physics().raycasts(from, {1, 0, 0}, 50, 1u << 8, hits);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_PhysicsRaycasts);

// A wheel's short ray down onto the terrain, past the bus's own body.
void BM_WheelRaycast(benchmark::State& state) {
    BusOnTerrain level;
    Transform& bus = level.bus->object().transform();
    const Vec3 wheel = bus.position() + bus.rotation() * Vec3{1.15f, -0.85f, 2.6f};
    const RigidBody* body = level.bus->object().get<RigidBody>();
    for (auto _ : state) benchmark::DoNotOptimize(level.world.physics().raycast(wheel, {0, -1, 0}, 1.2f, ~0u, body));
}
BENCHMARK(BM_WheelRaycast);

}  // namespace

BENCHMARK_MAIN();

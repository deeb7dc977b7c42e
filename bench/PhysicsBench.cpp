// One physics step and one ray cast in a small world like a level's: a vehicle driving in a
// circle over a ground slab, 50 static boxes around it and 20 zones on its path.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RigidBody.hpp"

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

}  // namespace

BENCHMARK_MAIN();

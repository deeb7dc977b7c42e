// One headless frame of the play scene, per level, in its opening and during play, against a
// bare loop calling 1,000 functions in the same run (the core benchmark's yardstick); and each
// level played to its win by its scenario script (zones, sequences, the walker and the bus
// driven by stick and pedals), as a multiple of real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "levels/GameManager.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/core/World.hpp"
#include "platform/headless/ScriptRunner.hpp"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kFrames = 240;

double medianNs(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Median time of one world frame over kFrames frames.
double medianFrame(zb::World& world) {
    std::vector<double> took;
    took.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        auto start = std::chrono::steady_clock::now();
        world.frame(kStep);
        took.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    return medianNs(std::move(took));
}

double bareLoopNs() {
    std::vector<long> counters(1000);
    std::vector<std::function<void(float)>> calls;
    for (auto& c : counters) calls.push_back([&c](float dt) { c += dt > 0; });
    std::vector<double> took;
    for (int f = 0; f < 2000; ++f) {
        auto start = std::chrono::steady_clock::now();
        for (auto& call : calls) call(kStep);
        benchmark::ClobberMemory();
        took.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }
    return medianNs(std::move(took));
}

void BM_MainSceneFrame(benchmark::State& state) {
    const int quest = static_cast<int>(state.range(0));
    double opening = 0, play = 0;
    for (auto _ : state) {
        zb::World world;
        world.prefs().setInt(SavedKeys::Quest, quest);
        world.scenes().loadNow("MainScene");
        opening = medianFrame(world);
        if (GameManager* gm = world.findComponent<GameManager>(true)) gm->startOk();
        play = medianFrame(world);
    }
    double bare = bareLoopNs();
    state.counters["opening_us"] = opening / 1000;
    state.counters["play_us"] = play / 1000;
    state.counters["bare_us"] = bare / 1000;
    state.counters["play_ratio"] = play / bare;
}
BENCHMARK(BM_MainSceneFrame)->DenseRange(0, 11)->Iterations(1)->Unit(benchmark::kMillisecond);

// A level played from its opening to its win; real_time_x is the frame's share of 1/60 s.
void BM_MainSceneMission(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    auto parsed = zb::ScriptParser::parseFile(std::string(ZEMBROOK_SCENARIOS) + "/play_level" +
                                              std::to_string(level) + ".zs");
    if (!std::holds_alternative<zb::Script>(parsed)) {
        state.SkipWithError("no play-through script for this level");
        return;
    }
    std::vector<double> took;
    int exitCode = 0;
    for (auto _ : state) {
        zb::World world;
        world.prefs().setInt(SavedKeys::Quest, level - 1);
        world.prefs().setInt(SavedKeys::TutorialSeen, 1);
        world.scenes().loadNow("MainScene");
        std::ostringstream notes;
        zb::ScriptRunner runner(world, [&] {
            auto start = std::chrono::steady_clock::now();
            world.frame(kStep);
            took.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }, notes);
        exitCode = runner.run(std::get<zb::Script>(parsed)).exitCode;
    }
    if (exitCode != 0) state.SkipWithError("the play-through did not win the level");
    double median = medianNs(took);
    state.counters["frames"] = static_cast<double>(took.size());
    state.counters["frame_us"] = median / 1000;
    state.counters["real_time_x"] = kStep * 1e9 / median;
    state.counters["frame_ratio"] = median / bareLoopNs();  // against the bare loop, for a loaded machine
}
BENCHMARK(BM_MainSceneMission)->DenseRange(1, 12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

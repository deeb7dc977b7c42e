// One frame of the engine core against a bare loop over the same per-frame work, with 1,000
// behaviours and 200 sequences asleep, and with 10,000 and 2,000.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/World.hpp"

namespace {

constexpr float kStep = 1.0f / 60;

// The per-frame work both loops do: a counter and a read of the frame time.
struct Work {
    long ticks = 0;
    float elapsed = 0;
    void run(float dt) {
        ++ticks;
        elapsed += dt;
    }
};

struct Ticker : zb::Behaviour {
    Work work;
    void onFrame() override { work.run(world().time().deltaTime); }
};

struct Sleeper : zb::Behaviour {
    zb::Coroutine sleep() {
        for (;;) co_await zb::seconds(1e9);
    }
    void onStart() override { startSequence(sleep()); }
};

double engineFrame(benchmark::State& state, int behaviours, int waiting) {
    zb::World world;
    for (int i = 0; i < behaviours; ++i) world.create("ticker").add<Ticker>();
    for (int i = 0; i < waiting; ++i) world.create("sleeper").add<Sleeper>();
    world.frame(kStep);  // onStart: sequences begin waiting
    auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        world.frame(kStep);
        ++frames;
    }
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(world.behaviours().front());
    return took.count() / std::max<int64_t>(frames, 1);
}

// The same calls through a vector of std::function, timed in the same run.
double bareFrame(int64_t frames, int behaviours) {
    std::vector<std::unique_ptr<Work>> works;
    std::vector<std::function<void(float)>> calls;
    for (int i = 0; i < behaviours; ++i) {
        works.push_back(std::make_unique<Work>());
        calls.push_back([w = works.back().get()](float dt) { w->run(dt); });
    }
    float dt = kStep;
    auto start = std::chrono::steady_clock::now();
    for (int64_t f = 0; f < frames; ++f) {
        benchmark::DoNotOptimize(dt);
        for (auto& call : calls) call(dt);
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    return took.count() / std::max<int64_t>(frames, 1);
}

void BM_CoreFrame(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0)), waiting = static_cast<int>(state.range(1));
    double engineNs = engineFrame(state, behaviours, waiting);
    double bareNs = bareFrame(std::max<int64_t>(state.iterations(), 1000), behaviours);
    state.counters["engine_ns"] = engineNs;
    state.counters["bare_ns"] = bareNs;
    state.counters["ratio"] = engineNs / bareNs;
}
BENCHMARK(BM_CoreFrame)->Args({1000, 200})->Args({10000, 2000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// A rendered frame of the play scene at 1280 × 720 against a bare clear-and-swap, both measured
// in the same run and window. Runs under Xvfb, or with SDL's offscreen driver when there is no
// DISPLAY. Reports the median of each and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/desktop/DesktopApp.hpp"
#include "platform/core/World.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUpFrames = 120;  // past the scene's opening, into play

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

template <class F>
double millis(F&& f) {
    auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_PlaySceneFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    zb::World world;
    std::unique_ptr<zb::desktop::DesktopApp> app;
    try {
        app = std::make_unique<zb::desktop::DesktopApp>(world, zb::desktop::WindowOptions{});
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const char* scene = world.scenes().has("MainScene") ? "MainScene" : "Testbed";
    world.scenes().loadNow(scene);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        app->pumpEvents();
        app->frame(1.0f / 60);
    }
    std::vector<double> frames, bare;
    for (auto _ : state) {
        app->pumpEvents();
        bare.push_back(millis([&] {
            app->presentClear();
            app->finish();
        }));
        double ms = millis([&] {
            app->frame(1.0f / 60);
            app->finish();
        });
        frames.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    double f = median(frames), b = median(bare);
    state.counters["frame_ms_median"] = f;
    state.counters["bare_ms_median"] = b;
    state.counters["ratio"] = b > 0 ? f / b : 0;
    state.counters["draw_calls"] = app->drawCalls();
    state.SetLabel(scene);
}
BENCHMARK(BM_PlaySceneFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

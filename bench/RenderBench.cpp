// A rendered frame of the play scene at 1280 × 720 against a bare clear-and-swap, both measured
// in the same run and window, frame for frame: level 1 on foot and level 4 at the wheel, each in
// its opening (cut-scene or card) and in play. Runs under Xvfb, or with SDL's offscreen driver
// when there is no DISPLAY. Reports the median of each and their ratio.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/desktop/DesktopApp.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/core/World.hpp"
#include "platform/headless/ScriptRunner.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
    const char* label;
    int quest;
    const char* script;  // brings the level to the phase measured
};

// The opening: two seconds in (level 1's cut-scene, level 4's card over the scene). Play: the card
// confirmed, a second walked or driven, and the stick or pedal held on while frames are measured.
const Phase kPhases[] = {
    {"walk opening", 0, "wait 2\n"},
    {"walk play", 0, "until active instructionOne true 20\nclick instructionOne/startOk\nstick 0 1\nwait 1\n"},
    {"drive opening", 3, "wait 2\n"},
    {"drive play", 3, "until active instructionOne true 20\nclick instructionOne/startOk\ndrive 1 0.2\nwait 1\n"},
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The process's CPU time, every thread's (the rasteriser's too), user and system.
double cpuMillis() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Wall-clock milliseconds of f, and adds the CPU milliseconds it took to `cpu`.
template <class F>
double millis(F&& f, double& cpu) {
    auto start = Clock::now();
    const double cpuStart = cpuMillis();
    f();
    cpu += cpuMillis() - cpuStart;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// With RENDER_BENCH_CAPTURE=DIR, the phase's first measured picture goes to DIR/<label>.png, to
// compare the pictures of two builds.
void capture(zb::desktop::DesktopApp& app, const Phase& phase) {
    const char* dir = std::getenv("RENDER_BENCH_CAPTURE");
    if (!dir) return;
    std::string name = phase.label;
    std::replace(name.begin(), name.end(), ' ', '-');
    app.frame(1.0f / 60);
    app.captureLastFrame(std::string(dir) + "/" + name + ".png");
}

void BM_PlaySceneFrame(benchmark::State& state) {
    const Phase& phase = kPhases[state.range(0)];
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    zb::World world;
    std::unique_ptr<zb::desktop::DesktopApp> app;
    try {
        zb::desktop::WindowOptions uncapped;
        uncapped.fps = 0;
        app = std::make_unique<zb::desktop::DesktopApp>(world, uncapped);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    world.prefs().setInt(SavedKeys::Quest, phase.quest);
    world.prefs().setInt(SavedKeys::TutorialSeen, 1);
    world.scenes().loadNow("MainScene");
    auto step = [&] {
        app->pumpEvents();
        app->frame(1.0f / 60);
    };
    auto script = zb::ScriptParser::parse(std::string(phase.script));
    std::ostringstream notes;
    auto result = zb::ScriptRunner(world, step, notes).run(std::get<zb::Script>(script));
    if (result.exitCode) {
        state.SkipWithError(result.message.c_str());
        return;
    }
    capture(*app, phase);
    std::vector<double> frames, bare;
    double frameCpu = 0, bareCpu = 0;
    for (auto _ : state) {
        app->pumpEvents();
        bare.push_back(millis(
            [&] {
                app->presentClear();
                app->finish();
            },
            bareCpu));
        double ms = millis(
            [&] {
                app->frame(1.0f / 60);
                app->finish();
            },
            frameCpu);
        frames.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    double f = median(frames), b = median(bare);
    state.counters["frame_ms_median"] = f;
    state.counters["bare_ms_median"] = b;
    state.counters["ratio"] = b > 0 ? f / b : 0;
    state.counters["draw_calls"] = app->drawCalls();
    // CPU time per frame across all threads: steadier than the wall clock on a loaded machine.
    state.counters["frame_cpu_ms"] = frameCpu / double(frames.size());
    state.counters["bare_cpu_ms"] = bareCpu / double(bare.size());
    state.SetLabel(phase.label);
}
BENCHMARK(BM_PlaySceneFrame)->DenseRange(0, 3)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

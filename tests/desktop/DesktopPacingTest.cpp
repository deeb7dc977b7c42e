// The window paces its frames itself: vsync may be refused (or accepted and ignored) by the
// display, and the game must not spin a core then.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/desktop/DesktopApp.hpp"
#include "platform/core/World.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds between the starts of the frames a window runs in `seconds` of real time; empty
// without a window.
std::vector<double> frameIntervals(zb::desktop::WindowOptions options, double seconds) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    zb::World world;
    std::unique_ptr<zb::desktop::DesktopApp> app;
    try {
        app = std::make_unique<zb::desktop::DesktopApp>(world, options);
    } catch (const std::exception&) {
        return {};
    }
    world.scenes().loadNow("Testbed");
    std::vector<double> intervals;
    for (const auto start = Clock::now(); Clock::now() - start < std::chrono::duration<double>(seconds);) {
        app->pumpEvents();
        app->frame();
        intervals.push_back(world.time().realDeltaTime);  // from the start of one frame to the next
    }
    intervals.erase(intervals.begin());  // the first frame compiles programs and fills buffers
    return intervals;
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

TEST(DesktopPacing, HoldsASteadyCapWithoutVsyncAndZeroLiftsIt) {
    zb::desktop::WindowOptions capped;
    capped.fps = 12;  // an explicit cap turns vsync off: the pacing alone holds the rate
    std::vector<double> paced = frameIntervals(capped, 1.5);
    if (paced.empty()) GTEST_SKIP() << "no window";
    const auto [shortest, longest] = std::minmax_element(paced.begin(), paced.end());
    EXPECT_GT(*shortest, 0.5 / 12) << "a frame came early";
#ifdef ZEMBROOK_SANITIZED
    // Instrumented frames may take longer than the cap allows: only "never early" holds there.
    GTEST_SKIP() << "the rates are not measured in the sanitizer build";
#endif
    EXPECT_NEAR(double(paced.size()), 1.5 * 12, 3);
    EXPECT_NEAR(median(paced), 1.0 / 12, 0.01);
    EXPECT_LT(*longest, 3.0 / 12) << "a frame came very late";

    zb::desktop::WindowOptions uncapped;
    uncapped.fps = 0;
    EXPECT_GT(frameIntervals(uncapped, 1.5).size(), 3 * paced.size());
}

TEST(DesktopPacing, WithoutAnOptionTheCapIsTheDisplaysRefreshRate) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    zb::World world;
    std::unique_ptr<zb::desktop::DesktopApp> app;
    try {
        app = std::make_unique<zb::desktop::DesktopApp>(world, zb::desktop::WindowOptions{});
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no window: " << e.what();
    }
    SDL_DisplayMode mode{};
    const bool known = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0;
    EXPECT_EQ(app->frameRateCap(), known ? mode.refresh_rate : 60);
}

}  // namespace

/*
 * Steps through the loading scene frame by frame, watching its bar fill and its tyre turn until
 * the main scene takes over. The components found in the scene are good only while that scene is
 * active, so the name is checked before they are read again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CoreKit.hpp"
#include "menus/loadingscene.hpp"
#include "platform/math/Angles.hpp"

namespace {

// The real "Loading" scene over a stand-in play scene when the real one is not in this build.
struct LoadingWorld : ::testing::Test {
    zb::World w;
    LoadingWorld() {
        if (!w.scenes().has("MainScene"))
            w.scenes().add("MainScene", [](zb::World& world) { world.create("GameManager"); });
    }
};

TEST_F(LoadingWorld, LoadsMainSceneBehindAFillingBar) {
    w.setTimeScale(0);  // reached from a paused level
    ASSERT_TRUE(w.scenes().loadNow("Loading"));
    auto* loader = w.findComponent<loadingscene>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(w.time().timeScale, 1);
    zb::Image& bar = *loader->sliderBar;
    EXPECT_EQ(bar.fillAmount(), 0);

    float lastFill = 0;
    int lastBoost = loader->boost, frames = 0;
    // The cap of 120 frames turns a load that never completes into a failed check, not an endless
    // loop.
    while (w.scenes().activeName() == "Loading" && frames < 120) {
        w.frame(kStep);
        ++frames;
        // After the switch, bar and loader may be gone together with their scene.
        if (w.scenes().activeName() != "Loading") break;
        EXPECT_GE(bar.fillAmount(), lastFill);
        EXPECT_GT(loader->boost, lastBoost);
        lastFill = bar.fillAmount();
        lastBoost = loader->boost;
    }
    EXPECT_EQ(w.scenes().activeName(), "MainScene");
    // The bar need not be seen full, because the switch comes as soon as the load is done.
    EXPECT_GT(lastFill, 0.8f);
    EXPECT_LT(frames, 60);  // the engine switches the moment the load completes
}

TEST_F(LoadingWorld, TyreTurnsClockwiseFasterEachFrame) {
    w.scenes().loadNow("Loading");
    auto* loader = w.findComponent<loadingscene>();
    zb::Transform& tyre = loader->tyreImage->transform();
    runFrames(w, 2);
    // The signed angle from 0 makes a clockwise turn negative: 350 degrees reads as -10.
    float first = zb::deltaAngle(0, tyre.angles().z);
    runFrames(w, 1);
    float second = zb::deltaAngle(0, tyre.angles().z);
    EXPECT_LT(first, 0);
    EXPECT_LT(second - first, 0);
    // Compares the third frame's turn with what the first two made together: from -3 to -8 is a
    // turn of -5, which is below -3.
    EXPECT_LT(second - first, first - 0) << "later turns are larger";
}

}  // namespace

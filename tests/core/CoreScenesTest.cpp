/*
 * Checks how one scene replaces another, both at the end of a frame and in the background. The
 * fixture registers two scenes that each create a root object named after them, then loads "Menu"
 * at once, so every test begins with that scene active and one entry in `loaded`. The tests
 * request a load, step frames and follow the change through the active name, the root objects and
 * `loaded`.
 */
#include <gtest/gtest.h>

#include "core/CoreKit.hpp"

using namespace zb;

namespace {

struct CoreScenes : ::testing::Test {
    World w;
    std::vector<std::string> loaded;
    void SetUp() override {
        for (std::string name : {"Menu", "Play"})
            w.scenes().add(name, [name](World& world) { world.create(name + "Root"); });
        // Registered before the first load, so "Menu" is recorded too.
        w.scenes().onLoaded([this](const std::string& name) { loaded.push_back(name); });
        w.scenes().loadNow("Menu");
    }
};

}  // namespace

TEST_F(CoreScenes, LoadTakesEffectAtTheEndOfTheFrame) {
    SceneObject& kept = w.create("Ads");
    w.keepAcrossLoads(kept);
    // Added after its parent was marked, yet it survives the load with it.
    SceneObject& keptChild = w.create("banner", &kept);
    Ref<SceneObject> menuRoot(w.find("MenuRoot"));

    w.scenes().load("Play");
    EXPECT_EQ(w.scenes().activeName(), "Menu");
    EXPECT_TRUE(menuRoot);
    w.frame(kStep);

    EXPECT_EQ(w.scenes().activeName(), "Play");
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(w.find("PlayRoot"), nullptr);
    EXPECT_EQ(w.find("Ads/banner"), &keptChild);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu", "Play"}));
}

TEST_F(CoreScenes, UnknownSceneIsLoggedAndChangesNothing) {
    w.scenes().load("Nowhere");
    EXPECT_EQ(w.scenes().loadAsync("Nowhere"), nullptr);
    w.frame(kStep);
    // Two equal lines, one from `load` and one from `loadAsync`.
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>(2, "Scene \"Nowhere\" is not a known scene; nothing was loaded")));
    EXPECT_EQ(w.scenes().activeName(), "Menu");
    EXPECT_NE(w.find("MenuRoot"), nullptr);
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(CoreScenes, BackgroundLoadReportsProgressThenActivates) {
    auto op = w.scenes().loadAsync("Play");
    ASSERT_NE(op, nullptr);
    EXPECT_FLOAT_EQ(op->progress(), 0);
    float last = 0;
    int frames = 0;
    while (!op->done() && frames < 1000) {
        EXPECT_EQ(w.scenes().activeName(), "Menu");
        w.frame(kStep);
        ++frames;
        // Leaves before the checks below, since a finished load reports 1 and would break the 0.9
        // limit for a waiting one.
        if (op->done()) break;
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
    }
    // The cast cuts off decimals, so adding 0.5 rounds to the nearest whole frame.
    EXPECT_EQ(frames, static_cast<int>(Scenes::kBackgroundLoadSeconds * 60 + 0.5));
    EXPECT_GT(last, 0.8f);
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(w.scenes().activeName(), "Play");
    EXPECT_EQ(loaded.back(), "Play");
}

TEST_F(CoreScenes, HeldActivationStaysAtNinetyPercentUntilAllowed) {
    auto op = w.scenes().loadAsync("Play");
    op->activateWhenReady = false;
    // 2 s, long enough for the load to be ready and wait only for permission.
    runFrames(w, 120);
    EXPECT_FALSE(op->done());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(w.scenes().activeName(), "Menu");
    op->activateWhenReady = true;
    w.frame(kStep);
    EXPECT_TRUE(op->done());
    EXPECT_EQ(w.scenes().activeName(), "Play");
}

TEST_F(CoreScenes, ObjectsOfTheNewSceneStartInTheNextFrame) {
    std::vector<std::string> seen;
    w.scenes().add("Journaled", [&seen](World& world) { world.create("j").add<Journal>(seen, "j"); });
    w.scenes().load("Journaled");
    w.frame(kStep);
    // The scene is built at the end of the frame, after the behaviours had their turn, so start
    // and frame wait for the next one.
    EXPECT_EQ(seen, (std::vector<std::string>{"j.create", "j.enable"}));
    w.frame(kStep);
    EXPECT_EQ(seen, (std::vector<std::string>{"j.create", "j.enable", "j.start", "j.frame", "j.late"}));
    // Leaving the scene also ends the journal while `seen` still exists; the fixture's world
    // outlives this local.
    w.scenes().load("Menu");
    w.frame(kStep);
    EXPECT_EQ(seen.back(), "j.destroy");
}

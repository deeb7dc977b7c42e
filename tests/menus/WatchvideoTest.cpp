/*
 * Checks where the level director's video result handlers lead after a won level: a watched video
 * saves the next level and goes to loading, an unwatched one opens the level map without saving
 * "Quest". Each test calls one handler and runs a single frame before it reads the active scene
 * and the saved keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CoreKit.hpp"
#include "levels/GameManager.hpp"
#include "menus/CLProgress.hpp"
#include "menus/SavedKeys.hpp"
#include "menus/watchvideo.hpp"

namespace {

// The video result operations on the level director's object of a won level 3.
struct ProgressVideoResult : ::testing::Test {
    zb::World w;
    zb::SceneObject& director = w.create("GameManager");
    GameManager& gm = director.add<GameManager>();
    watchvideo& video = director.add<watchvideo>();

    ProgressVideoResult() {
        director.add<CLProgress>();
        gm.setEnabled(false);
        gm.Level = 3;
        for (int i = 0; i < 12; ++i) gm.levels.push_back(w.create("level" + std::to_string(i + 1)));
        // Scenes not yet registered get an empty builder, so switching to them needs no real
        // content.
        for (const char* scene : {"MainScene", "CrazylevelScene"})
            if (!w.scenes().has(scene)) w.scenes().add(scene, [](zb::World&) {});
    }
};

TEST_F(ProgressVideoResult, WatchedGoesOnToTheNextLevel) {
    video.ifVideoWatched();
    w.frame(kStep);
    EXPECT_EQ(w.scenes().activeName(), "Loading");
    // Saved levels count from 0, so 3 is level 4, the one after the won level 3.
    EXPECT_EQ(w.prefs().getInt(SavedKeys::Quest), 3);
    EXPECT_EQ(w.prefs().getInt(SavedKeys::SavedQuest), 3);
}

TEST_F(ProgressVideoResult, NotWatchedReturnsToTheLevelMap) {
    video.ifVideoNotWatched();
    w.frame(kStep);
    EXPECT_EQ(w.scenes().activeName(), "CrazylevelScene");
    EXPECT_FALSE(w.prefs().hasKey(SavedKeys::Quest));
}

}  // namespace

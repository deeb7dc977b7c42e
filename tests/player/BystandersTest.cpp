/*
 * Steps small worlds frame by frame to check two computer-driven figures: one that follows the
 * walker and one that hunts objects tagged "Enemy". Bystanders builds the scene, and each test
 * places figures, runs some seconds of game time and then reads animator state, positions and the
 * win count. The director is disabled but still supplies the level, the walker and the `win` flag,
 * which run() counts and lowers in its place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/Minimap.hpp"
#include "player/FriendDino.hpp"
#include "player/OtherPerson.hpp"

using namespace zb;

namespace {

constexpr float kStep = 1.0f / 60;

// The level director only as the bystanders see it: its level, its walker, its win flag. It is
// disabled, so that nothing but the creature touches `win`.
struct Bystanders {
    // Declared first because gm and walker are initialised from it.
    World w;
    GameManager& gm = w.create("GameManager").add<GameManager>();
    SceneObject& walker = w.create("Character");

    explicit Bystanders(int level) {
        gm.setEnabled(false);
        gm.Level = level;
        gm.Character = walker;
    }
    SceneObject& figure(const std::string& name, Vec3 at, float yaw = 0) {
        SceneObject& o = w.create(name);
        o.transform().setPosition(at);
        o.transform().setAngles({0, yaw, 0});
        // Added here, so the Animator is already in place when a test or creature() adds the
        // behaviour.
        o.add<Animator>();
        return o;
    }
    SceneObject& enemy(Vec3 at) {
        SceneObject& e = figure("Enemy", at);
        e.setTag("Enemy");
        e.add<MinimapMarker>();
        return e;
    }
    FriendDino& creature(Vec3 at) {
        auto& dino = figure("Dino", at).add<FriendDino>();
        dino.GM = gm;
        return dino;
    }
    // Frames in which the creature raised the win (cleared after each, as the director would).
    int run(double seconds) {
        int wins = 0;
        // The cast truncates, and kStep as a float is a little above 1/60: run(1) makes 59 frames
        // and run(0.1) makes 5, while run(kStep) makes exactly one.
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            w.frame(kStep);
            wins += gm.win;
            gm.win = false;
        }
        return wins;
    }
};

TEST(OtherPerson, RunsAfterTheWalkerAndIdlesWithinThreeUnits) {
    Bystanders b(9);
    SceneObject& friendFigure = b.figure("Friend", {0, 0, -12}, 180);  // facing away at first
    auto& follower = friendFigure.add<OtherPerson>();
    follower.GM = b.gm;
    b.run(0.1);
    EXPECT_TRUE(follower.anim->getBool("run"));
    EXPECT_FALSE(follower.anim->getBool("idle"));
    b.run(4);
    EXPECT_LE(follower.distance, 3.0f);
    EXPECT_GT(follower.distance, 2.5f);  // it stopped as it came within reach, not on top
    EXPECT_TRUE(follower.anim->getBool("idle"));
    EXPECT_FALSE(follower.anim->getBool("run"));

    // Exactly 3 away stands; just beyond runs.
    friendFigure.transform().setPosition({0, 0, -3});
    // A single frame, so the flags tell of the distance just set; a longer run from 3.01 would
    // carry the follower back within 3.
    b.run(kStep);
    EXPECT_TRUE(follower.anim->getBool("idle"));
    friendFigure.transform().setPosition({0, 0, -3.01f});
    b.run(kStep);
    EXPECT_TRUE(follower.anim->getBool("run"));
}

TEST(FriendDino, ClearsTheEnemiesOnceEachAndWinsLevelTenOnce) {
    Bystanders b(10);
    SceneObject* enemies[] = {&b.enemy({0, 0, 12}), &b.enemy({8, 0, 20}), &b.enemy({-6, 0, 30})};
    FriendDino& dino = b.creature({0, 0, 0});
    // Long enough to pick a target but not to clear it: the first enemy is 12 away, the others
    // about 21.5 and 30.6.
    b.run(0.5);
    EXPECT_EQ(dino.object().get<Animator>()->clip(), "Run");  // levels 9 and 10 run
    EXPECT_EQ(dino.Enemy.get(), enemies[0]);
    const int wins = b.run(20);
    for (SceneObject* e : enemies) {
        EXPECT_FALSE(e->shown());
        EXPECT_FALSE(e->get<MinimapMarker>()->on);
        EXPECT_EQ(e->get<Animator>()->clip(), "Stand Die");
    }
    // The reference is empty once no prey is left.
    EXPECT_FALSE(dino.Enemy);
    EXPECT_EQ(dino.object().get<Animator>()->clip(), "Idle");
    // The creature stays without prey for many frames after the last enemy, yet the win is raised
    // in just one of them.
    EXPECT_EQ(wins, 1);
    // One line for each enemy; a fourth would mean that one was cleared twice.
    EXPECT_EQ(std::count(b.w.log().lines().begin(), b.w.log().lines().end(), "dig v"), 3);
}

TEST(FriendDino, WithoutPreyIdlesAndWinsOnlyInLevelsFiveAndTen) {
    for (int level : {3, 5, 9, 10}) {
        Bystanders b(level);
        FriendDino& dino = b.creature({0, 0, 0});
        const int wins = b.run(1);
        // Parsed as (level == 5 || level == 10) ? 1 : 0.
        EXPECT_EQ(wins, level == 5 || level == 10 ? 1 : 0) << "level " << level;
        EXPECT_EQ(dino.object().get<Animator>()->clip(), "Idle") << "level " << level;
    }
}

TEST(FriendDino, WalksAtFourElsewhereAndLeavesItsFacingForAPreyOnItsSpot) {
    Bystanders b(3);
    // Far enough that the creature is still walking when the second is over.
    b.enemy({0, 0, 40});
    FriendDino& dino = b.creature({0, 0, 0});
    b.run(1);
    // 59 frames at 4 units per second give about 3.93, inside the tolerance of 0.2.
    EXPECT_NEAR(dino.transform().position().z, 4, 0.2f);
    EXPECT_EQ(dino.object().get<Animator>()->clip(), "Walk");

    Bystanders still(3);
    // The offset is purely vertical, so its horizontal part has zero length and gives no heading;
    // normalising it would yield not-a-number.
    still.enemy({0, 2, 0});  // right above it
    FriendDino& below = still.creature({0, 0, 0});
    below.transform().setAngles({0, 30, 0});
    still.run(0.1);
    const Quat turn = below.transform().rotation();
    EXPECT_FALSE(std::isnan(turn.w));
    // The yaw of 30 set above has to survive, which shows that the facing was left alone and not
    // reset to 0.
    EXPECT_NEAR(below.transform().angles().y, 30, 0.01f);
}

}  // namespace

/*
 * Checks that animator parameters read as false or zero until set, and that a cross-fade follows
 * scaled game time.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"

using namespace zb;

namespace {

TEST(Animator, UnsetParametersReadFalseAndZero) {
    World w;
    auto& a = w.create("kid").add<Animator>();
    EXPECT_FALSE(a.getBool("walk"));
    EXPECT_EQ(a.getFloat("Vertical"), 0);
    a.setBool("walk", true);
    a.setFloat("Vertical", 0.5f);
    EXPECT_TRUE(a.getBool("walk"));
    EXPECT_EQ(a.getFloat("Vertical"), 0.5f);
}

TEST(Animator, CrossFadeBlendsOverGameTimeAndStandsStillWhenPaused) {
    World w;
    // Moves the clock off zero, so a fade timed from the world's start would show.
    w.frame(0.5f);
    auto& a = w.create("creature").add<Animator>();
    a.play("Idle");
    EXPECT_FLOAT_EQ(a.blend(), 1);
    a.crossFade("Walk", 1);
    EXPECT_EQ(a.clip(), "Walk");
    EXPECT_EQ(a.previousClip(), "Idle");
    EXPECT_FLOAT_EQ(a.blend(), 0);
    w.frame(0.25f);
    EXPECT_NEAR(a.blend(), 0.25f, 1e-5);
    a.crossFade("Walk", 1);  // asked again every frame: the fade goes on
    w.setTimeScale(0);
    w.frame(0.5f);
    EXPECT_NEAR(a.blend(), 0.25f, 1e-5);
    // At half speed a 0.5 s frame is 0.25 s of game time, taking the blend from 0.25 to 0.5.
    w.setTimeScale(0.5f);
    w.frame(0.5f);
    EXPECT_NEAR(a.blend(), 0.5f, 1e-5);
    w.setTimeScale(1);
    w.frame(2);
    EXPECT_FLOAT_EQ(a.blend(), 1);
}

}  // namespace

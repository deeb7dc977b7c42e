/*
 * Checks that a world holding one object completes and counts a frame.
 */
#include <gtest/gtest.h>

#include "platform/core/World.hpp"

using namespace zb;

TEST(CoreSmoke, FrameRuns) {
    World w;
    w.create("a");
    w.frame(1.0f / 60);
    EXPECT_EQ(w.time().frameCount, 1u);
}

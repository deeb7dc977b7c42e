// The runner's steering and its conditions on objects, in a small world: a figure on a
// joystick, a destination, a button, a canvas and an animator.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/headless/ScriptRunner.hpp"
#include "platform/headless/Steering.hpp"
#include "platform/packages/Joystick.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"

namespace {

// The world must be declared before walker, whose initialiser already creates an object in it.
struct Yard {
    zb::World world;
    zb::SceneObject& walker = world.create("walker");
    std::ostringstream notes;

    // The gate lies 6 and 8 units off, 10 in a straight line, and the tree to the other side, so
    // visiting both takes a real turn.
    Yard() {
        world.create("stick").add<zb::Joystick>().bind(walker);
        world.create("gate").transform().setPosition({6, 0, 8});
        world.create("tree").transform().setPosition({-4, 0, 2});
    }
    // A script that does not parse comes back as exit code 2 with the parser's message, so tests
    // can check bad lines and failed lines in the same way.
    zb::ScriptRunner::Result run(const std::string& text) {
        auto parsed = zb::ScriptParser::parse(text);
        if (auto* error = std::get_if<zb::ScriptError>(&parsed)) return {2, error->message};
        zb::ScriptRunner runner(world, [&] { world.frame(1.0f / 60); }, notes);
        return runner.run(std::get<zb::Script>(parsed));
    }
    // The named object must exist, since the result of find is dereferenced unchecked.
    float distanceTo(const char* name) {
        return zb::steering::groundDistance(walker.transform().position(), world.find(name)->transform().position());
    }
};

// Reaching the gate within 0.35 is not enough: the stick must hold no value afterwards, or the
// figure would keep walking.
TEST(ScriptSteering, WalksThroughEachPointWithTheStickAloneAndLetsGo) {
    Yard y;
    auto result = y.run("walk-to tree gate 30\n");
    EXPECT_EQ(result.exitCode, 0) << result.message;
    EXPECT_LT(y.distanceTo("gate"), 0.35f);
    EXPECT_FALSE(y.world.input().stick().has_value());
}

TEST(ScriptSteering, APointGoneOrOutOfReachEndsOrFailsTheWalk) {
    Yard y;
    y.world.destroy(*y.world.find("gate"));
    EXPECT_EQ(y.run("frames 1\nwalk-to tree 30\n").exitCode, 0);

    Yard stuck;
    // With the joystick off the stick moves nothing, so the figure is still at the origin when the
    // second runs out and the message can be compared exactly.
    stuck.world.findComponent<zb::Joystick>()->activated = false;
    auto result = stuck.run("walk-to gate 1\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.message.find("line 1: walk-to gate: not reached within 1 s (the figure is at (0.0, 0.0), gate at "
                                  "(6.0, 8.0))"),
              std::string::npos)
        << result.message;
    EXPECT_EQ(stuck.run("walk-to nowhere 1\n").message, "line 1: walk-to: no object nowhere in the scene");
    EXPECT_EQ(stuck.run("walk-to gate\n").message, "line 1: usage: walk-to PATH... TIMEOUT");
    EXPECT_EQ(stuck.run("drive-to gate soon\n").message, "line 1: \"soon\" is not a number of seconds");
}

// Headings are in degrees from the figure's forward +Z, positive to the right: (1, 1) is 45 and
// (-1, -1) is -135. A point 1 aside and 10 ahead is about 6 degrees off, so the stick goes fully
// forward with a little right. The one behind is about 174 degrees to the left, so it turns at
// full deflection without walking.
TEST(ScriptSteering, AHeadingLeftOrRightTurnsTheStickThatWayAndWalksOnlyRoughlyAhead) {
    zb::World w;
    zb::Transform& t = w.create("figure").transform();
    EXPECT_NEAR(zb::steering::headingError(t, {1, 0, 1}), 45, 1e-3);
    EXPECT_NEAR(zb::steering::headingError(t, {-1, 0, -1}), -135, 1e-3);
    zb::Vec2 right = zb::steering::stickToward(t, {1, 0, 10});
    EXPECT_GT(right.x, 0);
    EXPECT_EQ(right.y, 1);
    zb::Vec2 behind = zb::steering::stickToward(t, {-1, 0, -10});
    EXPECT_EQ(behind.x, -1);
    EXPECT_EQ(behind.y, 0);
    // At the wheel: full throttle from a stand on the open road, braking when too fast to stop.
    EXPECT_EQ(zb::steering::pedalsToward(t, 0, {0, 0, 100}, false).throttle, 1);
    EXPECT_LT(zb::steering::pedalsToward(t, 9, {0, 0, 3}, true).throttle, 0);
    EXPECT_LT(zb::steering::brake(5).throttle, 0);
}

// A flag that was never set reads false, and an object that never existed counts as destroyed.
// Asking for a component the object lacks fails, and the message says what is missing.
TEST(ScriptSteering, ConditionsReadAFlagACanvasAButtonAndWhetherAnObjectIsGone) {
    Yard y;
    y.world.create("walkerAnim").add<zb::Animator>().setBool("walk", true);
    y.world.create("panel").add<zb::Canvas>().setEnabled(false);
    y.world.create("ok").add<zb::Button>().interactable = false;
    EXPECT_EQ(y.run("expect flag walkerAnim walk true\nexpect flag walkerAnim sit false\n"
                    "expect canvas panel false\nexpect interactable ok false\nexpect destroyed ghost\n")
                  .exitCode,
              0);
    EXPECT_EQ(y.run("expect canvas panel true\n").message, "line 1: expect canvas panel true failed: saw false");
    EXPECT_EQ(y.run("expect flag panel walk true\n").message,
              "line 1: expect flag panel walk true failed: saw no animator on panel");
    EXPECT_EQ(y.run("expect destroyed gate\n").message, "line 1: expect destroyed gate failed: saw it still there");
    EXPECT_EQ(y.run("expect interactable tree true\n").message,
              "line 1: expect interactable tree true failed: saw no button on tree");
    // Without true or false the line is incomplete, which is a bad line and not a failed
    // condition.
    EXPECT_EQ(y.run("expect flag walkerAnim walk\n").exitCode, 2);
}

}  // namespace

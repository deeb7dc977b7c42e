// The script runner in-process, with a stepper of its own as a front-end would give it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/World.hpp"
#include "platform/headless/ScriptRunner.hpp"

namespace {

struct Stepped {
    zb::World world;
    int steps = 0;
    std::ostringstream notes;

    zb::ScriptRunner::Result run(const std::string& text, float dt) {
        auto parsed = zb::ScriptParser::parse(text);
        EXPECT_TRUE(std::holds_alternative<zb::Script>(parsed));
        zb::ScriptRunner runner(world, [&] { ++steps; world.frame(dt); }, notes);
        return runner.run(std::get<zb::Script>(parsed));
    }
};

TEST(ScriptRunner, WaitsByTheWorldsRealClockWhateverTheStep) {
    Stepped s;
    // A window's frames are not the runner's to choose: 0.3 s steps pass 1 s in four frames.
    EXPECT_EQ(s.run("wait 1\n", 0.3f).exitCode, 0);
    EXPECT_EQ(s.steps, 4);
    s.world.setTimeScale(0);  // game time stands still; the wait is in real time
    EXPECT_EQ(s.run("wait 0.5\nframes 2\n", 0.25f).exitCode, 0);
    EXPECT_EQ(s.steps, 8);
}

TEST(ScriptRunner, StepsNoMoreOnceTheGameQuits) {
    Stepped s;
    s.world.system().quit();
    auto result = s.run("wait 2\nframes 5\nuntil log \"never\" 3\n", 0.1f);
    EXPECT_EQ(s.steps, 0);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.message.find("line 3: until log \"never\" 3 failed: the game quit"), std::string::npos)
        << result.message;
}

}  // namespace

namespace {

constexpr float kDt = 1.0f / 60;

TEST(ScriptRunner, ChecksTheTypesOfTraceLinesWrittenInTheRun) {
    Stepped s;
    EXPECT_EQ(s.run("expect traced prefs\n", kDt).exitCode, 1);
    EXPECT_EQ(s.run("set Days 1\nexpect traced prefs\n", kDt).exitCode, 0);
}

}  // namespace

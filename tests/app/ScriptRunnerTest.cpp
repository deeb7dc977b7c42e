// The script runner in-process, with a stepper of its own as a front-end would give it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/core/World.hpp"
#include "platform/headless/ScriptRunner.hpp"
#include "platform/terrain/Terrain.hpp"

namespace {

// A world that outlives its runs: preferences, time scale and the step count carry over from one
// run() to the next, so tests compare running totals.
struct Stepped {
    zb::World world;
    int steps = 0;
    std::ostringstream notes;

    // Takes only scripts that parse: after a failed expectation std::get would still throw. The
    // runner has no step length of its own and calls the lambda for each frame it wants.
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
    // Three steps reach only 0.9 s, the fourth 1.2 s.
    EXPECT_EQ(s.steps, 4);
    s.world.setTimeScale(0);  // game time stands still; the wait is in real time
    EXPECT_EQ(s.run("wait 0.5\nframes 2\n", 0.25f).exitCode, 0);
    // Four more: two steps of 0.25 s for the wait and two frames.
    EXPECT_EQ(s.steps, 8);
}

// The wait and the frames are passed over without a step or an error. The until cannot come true
// any more, so it is the line that fails, and its message names the quit.
TEST(ScriptRunner, StepsNoMoreOnceTheGameQuits) {
    Stepped s;
    s.world.system().quit();
    auto result = s.run("wait 2\nframes 5\nuntil log \"never\" 3\n", 0.1f);
    EXPECT_EQ(s.steps, 0);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.message.find("line 3: until log \"never\" 3 failed: the game quit"), std::string::npos)
        << result.message;
}

// The same failure twice in one world, so the suspension alone accounts for the added words.
TEST(ScriptRunner, SaysWhenAFullScreenAdHeldTheGameAtAFailure) {
    Stepped s;
    auto result = s.run("until log \"never\" 0.1\n", 0.05f);
    EXPECT_EQ(result.message.find("suspended"), std::string::npos) << result.message;
    s.world.setSuspended(true);
    result = s.run("until log \"never\" 0.1\n", 0.05f);
    EXPECT_NE(result.message.find("failed: saw no log line at all (the game is suspended: a full-screen ad is over it)"),
              std::string::npos)
        << result.message;
}

}  // namespace

namespace {

constexpr float kDt = 1.0f / 60;

// The first run finds no such line because nothing has been stored yet; set then writes one into
// the trace.
TEST(ScriptRunner, ChecksTheTypesOfTraceLinesWrittenInTheRun) {
    Stepped s;
    EXPECT_EQ(s.run("expect traced prefs\n", kDt).exitCode, 1);
    EXPECT_EQ(s.run("set Days 1\nexpect traced prefs\n", kDt).exitCode, 0);
}

}  // namespace

namespace {

// A and B are 3 and 4 units apart along the ground axes, so exactly 5 must pass and 4.9 fail.
// Raising layer 3 to 0.6 leaves layer 0 at 1: the weights are read as stored, not normalised. A
// missing object, terrain, cell or layer is a failure with 1, not a bad line.
TEST(ScriptRunner, ChecksDistancesGroundWeightsFilesAndHowOftenAnEventWasSent) {
    Stepped s;
    s.world.create("A");
    s.world.create("B").transform().setPosition({3, 0, 4});
    auto& ground = s.world.create("Ground").add<zb::Terrain>(4, 4, 1.0f);
    zb::LayerWeights cell = ground.terrainData().layerWeights(1, 2, 1, 1);
    cell.at(0, 0, 3) = 0.6f;
    ground.terrainData().setLayerWeights(1, 2, cell);
    // The process number keeps test processes running side by side out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zembrook-runner-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "here.png") << "x";
    // File conditions look up their relative names in this directory.
    s.world.system().setCaptureDirectory(dir.string());
    s.world.analytics().send("Won");
    s.world.analytics().send("Won");

    const struct {
        const char* line;
        int exitCode;
    } cases[] = {
        {"expect near A B 5", 0},           {"expect near A B 4.9", 1},
        {"expect near A Nobody 5", 1},      {"expect weight Ground 1 2 3 0.6", 0},
        {"expect weight Ground 1 2 0 1", 0}, {"expect weight Ground 1 2 3 0", 1},
        {"expect weight Ground 4 0 0 1", 1}, {"expect weight Ground 0 0 4 1", 1},
        {"expect weight A 0 0 0 1", 1},      {"expect file here.png true", 0},
        {"expect file gone.png false", 0},   {"expect file here.png false", 1},
        {"expect analytics Won 2", 0},       {"expect analytics Won 1", 1},
        {"expect analytics Lost 0", 0},      {"expect analytics Won", 0},
    };
    // Each line is a run of its own, so one failure does not end the others. With a count the
    // analytics condition is exact, so 1 fails after two sends; without one, having been sent is
    // enough.
    for (const auto& c : cases) EXPECT_EQ(s.run(std::string(c.line) + "\n", kDt).exitCode, c.exitCode) << c.line;
    std::filesystem::remove_all(dir);
}

}  // namespace

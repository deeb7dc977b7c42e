// A script played in the window leaves the same trace as the same script headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text starts right after the opening parenthesis, so the script has no blank first line.
// setCount fixes the count at 7 whatever the click and the key press left, and the two expect
// lines look for that 7 in the preferences and in the label.
const char* kScript = R"(frames 2
call TestbedProbe.count
click countButton
press Space
until log "Testbed Space held 1 frames" 1
call TestbedProbe.setCount 7
call TestbedProbe.ping
wait 0.3
expect prefs TestbedCount 7
expect text countText "7"
call TestbedProbe.quit
)";

struct RunResult {
    // Holds -1 when the process did not exit by itself, for example when a signal ended it.
    int exitCode;
    std::vector<nlohmann::json> trace;  // without the frame and time stamps
    std::string errors;
};

// Every file is named after the run, the preferences too, so the second run does not start from
// the count of 7 the first one stored.
RunResult run(const fs::path& dir, const std::string& name, const std::string& mode) {
    fs::path trace = dir / (name + ".trace"), errors = dir / (name + ".err"), prefs = dir / (name + ".db");
    std::string env = std::getenv("DISPLAY") ? "" : "SDL_VIDEODRIVER=offscreen ";
    std::string cmd = env + "SDL_AUDIODRIVER=dummy " + std::string(ZEMBROOK_BINARY) + " " + mode +
                      " --scene Testbed --prefs " + prefs.string() + " --script " + (dir / "s.zs").string() +
                      " --trace " + trace.string() + " 2>" + errors.string();
    // system() returns only once the game has ended, so the trace and the error file are complete
    // when read below.
    int status = std::system(cmd.c_str());
    RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        // These stamps depend on the pace of a run, so the lines could not be compared with them
        // in.
        j.erase("frame");
        j.erase("t");
        r.trace.push_back(j);
    }
    std::ifstream err(errors);
    r.errors.assign(std::istreambuf_iterator<char>(err), {});
    return r;
}

TEST(DesktopScript, WindowedAndHeadlessRunsLeaveTheSameTrace) {
    fs::path dir = fs::temp_directory_path() / ("zembrook-desktop-script-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // A destructor does the removal because the ASSERT and SKIP macros return early from the test.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() { fs::remove_all(dir); }
    } cleanup{dir};
    // The temporary stream closes at the end of this statement, so the script is on disk before a
    // run reads it.
    std::ofstream(dir / "s.zs") << kScript;

    RunResult headless = run(dir, "headless", "--headless");
    ASSERT_EQ(headless.exitCode, 0) << headless.errors;
    RunResult windowed = run(dir, "windowed", "");
    // A failure that left no trace line counts as having no window; one that came after some trace
    // fails at the next check.
    if (windowed.exitCode != 0 && windowed.trace.empty()) GTEST_SKIP() << "no window: " << windowed.errors;
    ASSERT_EQ(windowed.exitCode, 0) << windowed.errors;

    // Two empty traces would compare equal, so the headless one must hold something first.
    ASSERT_GT(headless.trace.size(), 5u);
    EXPECT_EQ(headless.trace.back()["type"], "end");
    ASSERT_EQ(windowed.trace.size(), headless.trace.size());
    for (size_t i = 0; i < headless.trace.size(); ++i) EXPECT_EQ(windowed.trace[i], headless.trace[i]) << "line " << i;
}

}  // namespace

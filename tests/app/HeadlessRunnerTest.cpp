// The real binary, run headless over the Testbed scene with small scripts.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. run() passes it on, so the child sees the same
// environment as the test.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// What one run left behind. exitCode stays -1 when the process could not be started, which matches
// none of the codes 0, 1 and 2 the tests expect.
struct RunResult {
    int exitCode = -1;
    std::string out, err;
    // Reads stdout as one JSON value per line. A line that is not JSON makes parse throw, which
    // fails the test, so stray prints on stdout are caught here too. No output gives an empty
    // vector, so check for output before taking front() or back().
    std::vector<nlohmann::json> trace() const {
        std::vector<nlohmann::json> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

// A file that cannot be opened reads as an empty string. A search for expected text then fails,
// but a check that some text is absent passes, so pair such a check with one on the exit code.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Gives each test a fresh directory for its scripts, saves and captured streams, so tests neither
// see each other's files nor collide when run in parallel.
class HeadlessRunner : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zembrook-runner-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so it needs the writable buffer of a string and
        // dir_ is taken from it afterwards. A failed ASSERT in SetUp also keeps the test body from
        // running.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path file(const std::string& name, const std::string& content) const {
        fs::path p = dir_ / name;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before a child process is given the path.
        std::ofstream(p) << content;
        return p;
    }
    fs::path path(const std::string& name) const { return dir_ / name; }

    // Runs zembrook with these arguments; stdin from `input`. The trace goes to stdout unless named.
    RunResult run(std::vector<std::string> args, const std::string& input = "") const {
        // The three stream files have fixed names, so a second run in the same test overwrites
        // those of the first. That is why the result carries their contents and not their paths.
        // With a file as stdin the child meets an end of input and cannot wait at a terminal.
        fs::path in = file("stdin", input), out = dir_ / "stdout", err = dir_ / "stderr";
        posix_spawn_file_actions_t actions;
        // These opens happen in the child, on descriptors 0, 1 and 2; the test's own streams are
        // untouched.
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        // O_TRUNC matters when a test runs the binary twice: without it the tail of a longer
        // earlier output would stay behind the new one.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        args.insert(args.begin(), ZEMBROOK_BINARY);
        // The pointers lead into the strings of args, so args must not change from here until the
        // spawn. The program name is therefore inserted first, and the list ends with the null
        // pointer that argv requires.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        RunResult r;
        // posix_spawn returns an error number rather than setting errno; on anything but 0 there
        // is no child to wait for.
        if (posix_spawn(&pid, ZEMBROOK_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // Waiting for the child's end comes before the files are read, so the output is
            // complete.
            waitpid(pid, &status, 0);
            // A death by signal is mapped as shells do it: an abort, signal 6, gives 134, which
            // cannot be mistaken for the exit codes 0 to 2.
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }
    // A script over the Testbed scene, with extra options.
    RunResult script(const std::string& text, std::vector<std::string> options = {}) const {
        std::vector<std::string> args{"--headless", "--scene", "Testbed", "--script", file("s.zs", text).string()};
        args.insert(args.end(), options.begin(), options.end());
        return run(args);
    }

    fs::path dir_;
};

// One script and how its run must end: 0 when it ran through, 1 when a line failed while running,
// 2 when a line could not be accepted at all.
struct Outcome {
    const char* name;
    const char* script;
    int exitCode;
    const char* says;  // on stderr
};

// GoogleTest finds this by its name and argument types and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const Outcome& o, std::ostream* os) { *os << o.name; }

class HeadlessOutcome : public HeadlessRunner, public ::testing::WithParamInterface<Outcome> {};

TEST_P(HeadlessOutcome, ExitsAndSays) {
    const Outcome& c = GetParam();
    RunResult r = script(c.script);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Once the game has run, whatever the outcome, its trace is closed by the end line.
    if (!r.out.empty()) {
        EXPECT_EQ(r.trace().back()["type"], "end");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, HeadlessOutcome,
    ::testing::Values(
        Outcome{"RunsToItsEnd", "# nothing but frames\nframes 2\nexpect scene Testbed\n", 0, ""},
        Outcome{"FailedExpectSaysWhatItSaw", "call TestbedProbe.count\nexpect text countText \"5\"\n", 1,
                "line 2: expect text countText \"5\" failed: saw \"1\""},
        Outcome{"NeverWrittenPrefsSaid", "expect prefs Nope 3\n", 1,
                "line 1: expect prefs Nope 3 failed: saw 0 (never written)"},
        Outcome{"FailedUntilAfterItsTimeout", "until log \"never\" 0.5   # a comment\n", 1,
                "line 1: until log \"never\" 0.5 failed: saw no log line"},
        Outcome{"EscapedQuotesCompared", "expect log \"say \\\"hi\\\"\"\n", 1,
                "expect log \"say \\\"hi\\\"\" failed"},
        Outcome{"UnknownCommandIsABadLine", "frames 1\n\n# fine so far\njump 3\n", 2,
                "line 4: unknown command \"jump\""},
        Outcome{"BadNumberIsABadLine", "wait soon\n", 2, "line 1: \"soon\" is not a number of seconds"},
        Outcome{"OpenQuoteIsABadLine", "frames 1\nexpect log \"open\n", 2, "line 2: a quoted string is not closed"},
        Outcome{"WrongFormIsABadLine", "key Escape sideways\n", 2, "line 1: \"sideways\" is neither down nor up"},
        Outcome{"UnknownClassIsABadLine", "frames 1\ncall Nobody.count\n", 2,
                "line 2: no class named Nobody has public operations"},
        Outcome{"UnknownOperationIsABadLine", "call TestbedProbe.fly\n", 2,
                "line 1: TestbedProbe has no operation fly"},
        Outcome{"MissingArgumentIsABadLine", "call TestbedProbe.setCount\n", 2,
                "line 1: TestbedProbe.setCount takes an integer"},
        Outcome{"ClickOnNothing", "click nowhere/button\n", 1, "line 1: click nowhere/button: no object"},
        Outcome{"ClickOnHidden", "click hiddenButton\n", 1, "line 1: click hiddenButton: nothing was tapped: it is hidden"},
        Outcome{"CaptureWithoutFrameGoesOn", "capture shot.png\nframes 1\n", 0, "line 1: capture shot.png: nothing written"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first line is valid and would leave a trace if it ran; the bad second line must prevent even
// that.
TEST_F(HeadlessRunner, BadLineStopsBeforeAnythingRuns) {
    RunResult r = script("call TestbedProbe.count\nwait x\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");  // not even the first scene: the script is checked first
}

TEST_F(HeadlessRunner, BadOptionsExit2) {
    // Only the first list spells out its type: the element type is deduced from it and the other
    // braces convert to it. Among the cases are a setting without a value, a step of zero, a
    // thirtieth of February, an option cut off before its argument and a scene that does not
    // exist.
    for (std::vector<std::string> args : {std::vector<std::string>{"--headless", "--bogus"},
                                          {"--headless", "--set", "TotalScore"},
                                          {"--headless", "--dt", "0"},
                                          {"--headless", "--clock", "2026-02-30T00:00:00"},
                                          {"--headless", "--ads", "some"},
                                          {"--headless", "--scene"},
                                          {"--headless", "--scene", "Atlantis"}}) {
        RunResult r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args[1];
        EXPECT_FALSE(r.err.empty()) << args[1];
    }
}

// The list is kept by hand and matched as plain substrings, so rewording an option's help means
// changing it here, and a new option is covered only once it is added.
TEST_F(HeadlessRunner, HelpListsEveryOptionAndCommand) {
    RunResult r = run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* word :
         {"--headless", "--scene NAME", "--prefs FILE", "--set KEY=INT", "--script FILE", "--dt SECONDS",
          "--clock YYYY-MM-DDTHH:MM:SS", "--ads fill|none|close-early", "--offline", "--feed-url URL", "--seed N",
          "--trace FILE", "--frames N", "--verbose", "--fps N", "wait SECONDS", "frames N", "call CLASS.OP [INT]", "click PATH",
          "key KEY down|up", "press KEY", "hold KEY SECONDS", "stick X Y | stick release", "drive THROTTLE STEERING",
          "ads fill|none|close-early", "net on|off", "clock +Nh|+Nm|+Ns|YYYY-MM-DDTHH:MM:SS", "set KEY INT",
          "capture FILE", "expect CONDITION", "until CONDITION TIMEOUT", "prefs KEY INT", "scene NAME",
          "timescale VALUE", "active PATH true|false", "text PATH \"S\"", "log \"S\"", "analytics \"S\"", "Space F9 F11"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// The numbers follow from the default step of 1/60 s: frames 3 puts the ping at frame 3 and t =
// 0.05, and wait 0.5 adds 30 frames, so the end line stands at frame 33. The final pause explains
// the time scale of 0.
TEST_F(HeadlessRunner, TraceLinesAreStampedAndEndWithTheState) {
    RunResult r = script("frames 3\ncall TestbedProbe.count\ncall TestbedProbe.ping\nwait 0.5\ncall TestbedProbe.pause\n",
                   {"--set", "Other=7"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = r.trace();
    ASSERT_GE(lines.size(), 5u);
    uint64_t lastFrame = 0;
    for (const auto& line : lines) {
        ASSERT_TRUE(line.contains("frame") && line.contains("t") && line.contains("type")) << line;
        // Several lines may share a frame, so the number may repeat but must not go back.
        EXPECT_GE(line["frame"].get<uint64_t>(), lastFrame);
        lastFrame = line["frame"];
    }
    EXPECT_EQ(lines.front()["type"], "prefs");  // --set is written before the first scene
    auto analytics = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l["type"] == "analytics"; });
    ASSERT_NE(analytics, lines.end());
    EXPECT_EQ((*analytics)["event"], "Testbed Ping");
    EXPECT_EQ((*analytics)["frame"], 3);
    EXPECT_NEAR((*analytics)["t"].get<double>(), 3.0 / 60, 1e-6);
    const auto& end = lines.back();
    EXPECT_EQ(end["type"], "end");
    EXPECT_EQ(end["scene"], "Testbed");
    EXPECT_EQ(end["timescale"], 0);
    // Compares the whole object, so a preference stored by anything else in the run would fail
    // this too. The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(end["prefs"], (nlohmann::json{{"Other", 7}, {"TestbedCount", 1}}));
    EXPECT_EQ(end["frame"], 33);
}

// One way of advancing the game and the frame number its end line must carry.
struct FrameCount {
    const char* name;
    std::vector<std::string> args;  // after --headless --scene Testbed
    const char* input;              // standard input
    int frames;                     // of the end line
};

void PrintTo(const FrameCount& f, std::ostream* os) { *os << f.name; }

class HeadlessFrames : public HeadlessRunner, public ::testing::WithParamInterface<FrameCount> {};

TEST_P(HeadlessFrames, RunsThatManyFrames) {
    std::vector<std::string> args{"--headless", "--scene", "Testbed"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    RunResult r = run(args, GetParam().input);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.trace().back()["frame"], GetParam().frames);
}

// With --script - the script comes from standard input. A step of 0.1 s makes wait 1 ten frames,
// and the default 1/60 s makes hold 0.5 thirty. An until whose condition already holds takes no
// frame, so that run stays at 2. After the quit at frame 5, wait and frames add nothing, yet the
// expect behind them is still checked and passes.
INSTANTIATE_TEST_SUITE_P(
    Runs, HeadlessFrames,
    ::testing::Values(FrameCount{"FramesOptionWithoutScript", {"--frames", "7"}, "", 7},
                      FrameCount{"WaitAtTheStep", {"--dt", "0.1", "--script", "-"}, "wait 1\n", 10},
                      FrameCount{"HoldAtTheStep", {"--script", "-"}, "hold Space 0.5\n", 30},
                      FrameCount{"UntilStopsWhenItHolds", {"--script", "-"},
                                 "frames 2\ncall TestbedProbe.count\nuntil prefs TestbedCount 1 5\n", 2},
                      FrameCount{"NoFramesAfterQuit", {"--script", "-"},
                                 "frames 5\ncall TestbedProbe.quit\nwait 1\nframes 3\nexpect scene Testbed\n", 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The first run sets 4 and counts to 5, the second must read 5 back and show it in the scene. Both
// name the same file; the last run names none and sees 0.
TEST_F(HeadlessRunner, PrefsFilePersistsAcrossRuns) {
    std::string prefs = path("prefs.db").string();
    RunResult first = script("call TestbedProbe.count\n", {"--prefs", prefs, "--set", "TestbedCount=4"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    RunResult second = script("expect prefs TestbedCount 5\nframes 1\nexpect text countText \"5\"\n", {"--prefs", prefs});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // Without the file the run starts from nothing.
    EXPECT_EQ(script("expect prefs TestbedCount 0\n").exitCode, 0);
}

// The log file lands in the directory of the preferences file. Both runs share the saved count, so
// the first logs 1 and the second 2, which tells their lines apart. The search is by substring: a
// count of 10 would also match "Testbed count 1".
TEST_F(HeadlessRunner, LogLinesGoBesideTheSavesAndToTheTerminalOnlyWhenAsked) {
    const std::string prefs = path("prefs.db").string();
    RunResult quiet = script("call TestbedProbe.count\n", {"--prefs", prefs});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("Testbed count 1"), std::string::npos) << quiet.err;
    EXPECT_NE(quiet.out.find("Testbed count 1"), std::string::npos);  // in the trace
    EXPECT_NE(slurp(path("zembrook.log")).find("Testbed count 1\n"), std::string::npos);

    RunResult verbose = script("call TestbedProbe.count\n", {"--prefs", prefs, "--verbose"});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("Testbed count 2"), std::string::npos) << verbose.err;
    // Each run starts the file afresh.
    EXPECT_EQ(slurp(path("zembrook.log")).find("Testbed count 1"), std::string::npos);
}

// The first run must complain once, start from 0 and still save its count of 1. The second finds
// that 1 without a complaint, which shows that a readable store has replaced the text file.
TEST_F(HeadlessRunner, GarbagePrefsFileIsReportedOnceAndReplaced) {
    fs::path prefs = file("prefs.db", "this is not a preferences store, just words\n");
    // The type is tested before the text is read, because indexing a const JSON object with a
    // missing key is undefined. rfind from position 0 is a test for the prefix.
    auto prefsLogLines = [](const RunResult& r) {
        int n = 0;
        for (const auto& l : r.trace())
            if (l["type"] == "log" && l["text"].get<std::string>().rfind("Preferences", 0) == 0) ++n;
        return n;
    };
    RunResult first = script("expect prefs TestbedCount 0\ncall TestbedProbe.count\n", {"--prefs", prefs.string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(prefsLogLines(first), 1);
    RunResult second = script("expect prefs TestbedCount 1\n", {"--prefs", prefs.string()});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(prefsLogLines(second), 0);
}

}  // namespace

namespace {

// Options out of their stated range, and scripts that are not files, stop with exit 2 and a
// message that prints safely.
TEST_F(HeadlessRunner, OutOfRangeOptionsAndScriptsThatAreNotFilesExit2) {
    // The width is 2^32 + 1280, which would wrap to a plausible 1280 if it were cut to 32 bits
    // before the range check. /dev/zero has no end, so it has to be refused by its kind and not
    // after reading it. The --set value carries a terminal escape that must come out as the
    // visible characters \x1b.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--headless", "--dt", "1e-50"}, "--dt 1e-50: must be a number of seconds from 0.0001 to 1"},
        {{"--headless", "--width", "4294968576"}, "--width 4294968576: out of range"},
        {{"--headless", "--height", "-720"}, "must be at least 1"},
        {{"--headless", "--scene", "x", "--set", "Quest=\x1b[31m"}, "\\x1b[31m: not an integer"},
        {{"--headless", "--script", "/dev/zero"}, "/dev/zero: is not a regular file"},
        {{"--headless", "--script", "/tmp"}, "/tmp: is a directory, not a script"},
    };
    for (const auto& c : cases) {
        RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[2];
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // No raw escape byte may reach the terminal, whichever message is printed.
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    }
}

}  // namespace

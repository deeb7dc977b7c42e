/*
 * Turns the command line into AppOptions and prints the help, both from one table of option specs.
 * parseOptions finds the spec of each argument, takes the next argument as its value if the spec
 * names one, and calls its apply, which checks the text and stores the result. A failed check
 * throws BadOption, which parseOptions turns into the error text it returns. usage walks the same
 * table, so an entry added there is both parsed and documented.
 */
#include "app/AppOptions.hpp"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "platform/headless/Script.hpp"
#include "platform/services/LocalClock.hpp"
#include "platform/services/Printable.hpp"

namespace zb::app {

namespace {

// Carries the message for the user from a check to parseOptions, which catches this type alone;
// other exceptions pass through it.
struct BadOption : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class Int>
Int integer(const std::string& option, const std::string& value) {
    Int v = 0;
    // from_chars takes no leading space or "+". It stops at the first character that does not fit,
    // so "12x" leaves ptr short of the end and is refused below; empty text sets ec.
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // Tested before the general failure, which would otherwise report a number that is too large
    // as not an integer.
    if (ec == std::errc::result_out_of_range)
        throw BadOption(option + " " + value + ": out of range (" + std::to_string(std::numeric_limits<Int>::min()) +
                        " to " + std::to_string(std::numeric_limits<Int>::max()) + ")");
    if (ec != std::errc() || ptr != value.data() + value.size())
        throw BadOption(option + " " + value + ": not an integer");
    return v;
}

template <class Int>
Int positive(const std::string& option, const std::string& value) {
    Int v = integer<Int>(option, value);
    if (v <= 0) throw BadOption(option + " " + value + ": must be at least 1");
    return v;
}

// Does not go through positive, because 0 is a valid rate here.
int frameRate(const std::string& value) {
    int v = integer<int>("--fps", value);
    if (v < 0) throw BadOption("--fps " + value + ": must be 0 (uncapped) or more");
    return v;
}

float frameStep(const std::string& value) {
    // Read as a double so that the lower limit itself is accepted: 0.0001 rounded to float is
    // slightly below the double 0.0001 and would fail the comparison.
    double v = 0;
    // from_chars also reads "nan" and "inf". Neither range comparison is true for nan, so the
    // isfinite test is what refuses it.
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    // Below a tenth of a millisecond a frame hardly moves the clocks, and in float not at all.
    if (ec != std::errc() || ptr != value.data() + value.size() || !std::isfinite(v) || v < 0.0001 || v > 1)
        throw BadOption("--dt " + value + ": must be a number of seconds from 0.0001 to 1");
    return static_cast<float>(v);
}

std::pair<std::string, int> keyValue(const std::string& value) {
    // Splits at the first "=": "coins=5" gives {"coins", 5}, while "a=b=5" leaves "b=5" as the
    // value, which is not an integer. An empty key is refused, a negative value is not.
    size_t eq = value.find('=');
    if (eq == std::string::npos || eq == 0) throw BadOption("--set " + value + ": expected KEY=INT");
    return {value.substr(0, eq), integer<int32_t>("--set " + value.substr(0, eq), value.substr(eq + 1))};
}

std::string clockValue(const std::string& value) {
    // Parsed only to check it. The text itself is kept, and GameSession::start parses it again.
    DateTime at;
    if (!DateTime::parse(value, at)) throw BadOption("--clock " + value + ": expected YYYY-MM-DDTHH:MM:SS");
    return value;
}

std::string adsMode(const std::string& value) {
    if (value != "fill" && value != "none" && value != "close-early")
        throw BadOption("--ads " + value + ": expected fill, none or close-early");
    return value;
}

// One row of the table. The value text is the placeholder in the help and in the "needs" error,
// and its presence makes parseOptions consume a second argument; apply gets an empty string for a
// flag.
struct OptionSpec {
    const char* name;
    const char* value;  // nullptr for a flag
    const char* help;
    std::function<void(AppOptions&, const std::string&)> apply;
};

const std::vector<OptionSpec>& optionSpecs() {
    // Built on the first call and kept until exit, so the references specFor hands out stay valid.
    // The order here is the order of the help.
    static const std::vector<OptionSpec> specs = {
        {"--help", nullptr, "print this help and exit (also -h)", [](AppOptions& o, auto&) { o.help = true; }},
        {"--headless", nullptr, "run without a window, sound or GPU", [](AppOptions& o, auto&) { o.headless = true; }},
        {"--scene", "NAME", "first scene (default MainMenu)", [](AppOptions& o, auto& v) { o.scene = v; }},
        {"--prefs", "FILE", "preferences file (default: in memory headless, the user's file in a window)",
         [](AppOptions& o, auto& v) { o.prefsFile = v; }},
        {"--set", "KEY=INT", "write a preference before the first frame (repeatable)",
         [](AppOptions& o, auto& v) { o.sets.push_back(keyValue(v)); }},
        {"--script", "FILE", "run this script ('-' reads standard input)",
         [](AppOptions& o, auto& v) { o.scriptFile = v; }},
        {"--dt", "SECONDS", "headless: real time of one frame, 0.0001 to 1 (default 1/60)",
         [](AppOptions& o, auto& v) { o.dt = frameStep(v); }},
        {"--clock", "YYYY-MM-DDTHH:MM:SS", "the device's local clock at the start",
         [](AppOptions& o, auto& v) { o.clock = clockValue(v); }},
        {"--ads", "fill|none|close-early", "every ad ready (default), none ready, rewarded videos closed early",
         [](AppOptions& o, auto& v) { o.ads = adsMode(v); }},
        {"--offline", nullptr, "the internet is not reachable", [](AppOptions& o, auto&) { o.offline = true; }},
        {"--feed-url", "URL", "address of the cross-promotion feed (setting \"feed-url\")", [](AppOptions& o, auto& v) { o.feedUrl = v; }},
        {"--seed", "N", "seed for what the run draws at random (setting \"seed\")",
         [](AppOptions& o, auto& v) { o.seed = integer<long>("--seed", v); }},
        {"--trace", "FILE", "write the trace there, the log also to stderr (headless default: stdout)",
         [](AppOptions& o, auto& v) { o.traceFile = v; }},
        {"--verbose", nullptr, "print the game's own log lines on the terminal too",
         [](AppOptions& o, auto&) { o.verbose = true; }},
        {"--frames", "N", "headless without a script: stop after N frames (default: at quit)",
         [](AppOptions& o, auto& v) { o.frames = positive<long>("--frames", v); }},
        {"--width", "N", "window: width (default 1280)",
         [](AppOptions& o, auto& v) { o.width = positive<int>("--width", v); }},
        {"--height", "N", "window: height (default 720)",
         [](AppOptions& o, auto& v) { o.height = positive<int>("--height", v); }},
        {"--fullscreen", nullptr, "window: start full screen (F11 toggles)",
         [](AppOptions& o, auto&) { o.fullscreen = true; }},
        {"--screenshot-dir", "DIR", "window: where screen captures go",
         [](AppOptions& o, auto& v) { o.screenshotDir = v; }},
        {"--fps", "N", "window: at most N frames a second (default: the display's refresh, else 60; 0: uncapped)",
         [](AppOptions& o, auto& v) { o.fps = frameRate(v); }},
    };
    return specs;
}

const OptionSpec& specFor(const std::string& arg) {
    // The alias is resolved only for the lookup. Names must match in full, so "--fps=30" is an
    // unknown option: the value has to be an argument of its own.
    std::string name = arg == "-h" ? "--help" : arg;
    for (const auto& spec : optionSpecs())
        if (name == spec.name) return spec;
    throw BadOption("unknown option " + arg);
}

}  // namespace

ParseResult parseOptions(int argc, char** argv) {
    ParseResult result;
    try {
        // Starts at 1 because argv[0] is the program's name.
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            const OptionSpec& spec = specFor(arg);
            std::string value;
            if (spec.value) {
                if (i + 1 >= argc) throw BadOption(arg + " needs " + spec.value);
                // The next argument is taken whatever it looks like, which is what lets "--seed
                // -5" work. Advancing i keeps the loop from reading the value as an option.
                value = argv[++i];
            }
            // Applied in command line order: a repeated option overwrites its earlier value,
            // except --set, which appends.
            spec.apply(result.options, value);
        }
        // Checked after the loop, so the order of the two options does not matter.
        if (result.options.frames && result.options.scriptFile)
            throw BadOption("--frames applies only to a run without --script");
    } catch (const BadOption& e) {
        result.error = printable(e.what(), 300);  // values are outside text
    }
    // After an error the options still hold what was applied before it, so error has to be looked
    // at first.
    return result;
}

std::string usage() {
    std::ostringstream out;
    out << "Usage: zembrook [OPTIONS]\n"
           "Plays Zembrook in a window, or with --headless without one (for tests, scripts and bots).\n"
           "Headless exit codes: 0 the script ran to its end (without a script: the game quit or --frames\n"
           "ran out), 1 an expect, until or command failed, 2 a bad option or script line.\n\nOptions:\n";
    for (const auto& spec : optionSpecs()) {
        std::string left = std::string(spec.name) + (spec.value ? std::string(" ") + spec.value : "");
        // Pads the left column to 34 characters: "--scene NAME" has 12 and gets 22 spaces. A
        // longer entry still gets one space.
        out << "  " << left << std::string(left.size() < 34 ? 34 - left.size() : 1, ' ') << spec.help << '\n';
    }
    out << "\nScript commands (one a line):\n" << ScriptParser::commandHelp();
    out << "\nThe trace is one JSON object a line, each with \"frame\" and \"t\" (seconds of real time since\n"
           "the start); the last is {\"type\":\"end\",\"scene\":...,\"timescale\":...,\"prefs\":{...}}.\n";
    return out.str();
}

}  // namespace zb::app

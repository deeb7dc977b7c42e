#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zb::app {

// What the command line asks for; shared by the headless runner and the desktop front-end.
struct AppOptions {
    bool headless = false;
    bool help = false;
    std::string scene = "MainMenu";
    std::optional<std::string> prefsFile;           // headless default: in memory
    std::vector<std::pair<std::string, int>> sets;  // --set KEY=INT, in order
    std::optional<std::string> scriptFile;          // "-" is standard input
    float dt = 1.0f / 60;
    std::optional<std::string> clock;               // YYYY-MM-DDTHH:MM:SS
    std::string ads = "fill";                       // fill | none | close-early
    bool offline = false;
    std::optional<std::string> feedUrl;
    std::optional<long> seed;
    std::optional<std::string> traceFile;           // headless default: standard output
    std::optional<long> frames;                     // without a script: stop after this many
    bool verbose = false;                           // the game's log lines on stderr too
    // Desktop only.
    int width = 1280, height = 720;
    bool fullscreen = false;
    std::optional<std::string> screenshotDir;
    std::optional<int> fps;  // unset: the display's refresh rate; 0: uncapped
};

// Parses argv; on a bad option returns the message to print (exit code 2).
struct ParseResult {
    AppOptions options;
    std::string error;
};
ParseResult parseOptions(int argc, char** argv);
std::string usage();

}  // namespace zb::app

#pragma once
#include <fstream>
#include <optional>

#include "app/AppOptions.hpp"
#include "platform/headless/Script.hpp"

namespace zb::app {

// What a run reads and writes besides the game: its script and its trace file.
struct RunFiles {
    std::optional<Script> script;
    std::ofstream trace;
};

// Reads the script and opens the trace file the options name. On failure says why on standard
// error and returns the exit code (2).
std::optional<int> openRunFiles(const AppOptions& options, RunFiles& files);

}  // namespace zb::app

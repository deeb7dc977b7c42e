#pragma once
#include <memory>
#include <string>

#include "app/AppOptions.hpp"
#include "platform/core/World.hpp"

namespace zb::app {

// One run of the game as the command line asks for it; shared by the headless runner and the
// desktop front-end. Two steps, so that trace sinks and front-end hooks can be attached to the
// world before anything happens in it.
class GameSession {
public:
    explicit GameSession(AppOptions options);

    World& world() { return *world_; }
    const AppOptions& options() const { return options_; }

    // Opens the preferences (the named file, else in memory headless and the default file on
    // the desktop) and the log file beside them, writes the --set values, applies the run settings, reachability and clock,
    // and loads the first scene. Returns the error to report (exit 2), empty on success.
    std::string start();

    // The game's log lines of the last run, beside the preferences file when there is one.
    static constexpr const char* kLogFile = "zembrook.log";

private:
    AppOptions options_;
    std::unique_ptr<World> world_;
};

}  // namespace zb::app

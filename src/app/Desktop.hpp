#pragma once
#include "app/AppOptions.hpp"

namespace zb::app {

// Runs the game in a window until the player quits; returns the process exit code.
// Built only with the desktop front-end (ZEMBROOK_HAS_DESKTOP).
int runDesktop(const AppOptions& options);

}  // namespace zb::app

#pragma once

namespace zb::app {

// The window is a binary of its own beside this one (zembrook-window), so that headless runs
// load no window, sound or GL library. Replaces this process with it, with the same arguments;
// returns only when it cannot, after saying why (exit code 2).
int startWindow(char** argv);

}  // namespace zb::app

#pragma once
#include "app/AppOptions.hpp"

namespace zb::app {

// Runs the game without a window: the script (if any) to its end. Exit codes: 0 the script ran
// to its end, 1 an expect or until failed, 2 a bad script line or option.
int runHeadless(const AppOptions& options);

}  // namespace zb::app

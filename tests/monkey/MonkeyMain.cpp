// Usage: zembrook_monkey SEED SECONDS [ACTIONS]   (exit 0: no fault found; 1: a fault, with the
// last actions and how to replay it; 2: bad arguments). ACTIONS stops the run after that many.
#include <cstdlib>
#include <iostream>
#include <optional>

#include "monkey/Monkey.hpp"

#ifdef ZEMBROOK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

#ifdef ZEMBROOK_SANITIZED
const zb::monkey::Monkey* running = nullptr;

// A sanitizer report ends the process: say first where the player was and how to get there again.
extern "C" void sayWhereTheMonkeyWas() {
    if (running) std::cout << running->report("stopped by the sanitizer report") << std::flush;
}
#endif

std::optional<long> whole(const char* text) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end || v < 0) return std::nullopt;
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: zembrook_monkey SEED SECONDS [ACTIONS]\n";
        return 2;
    }
    const std::optional<long> seed = whole(argv[1]);
    char* end = nullptr;
    const double seconds = std::strtod(argv[2], &end);
    const std::optional<long> actions = argc == 4 ? whole(argv[3]) : std::nullopt;
    if (!seed || *end || !(seconds > 0) || (argc == 4 && !actions)) {
        std::cerr << "zembrook_monkey: SEED and ACTIONS are whole numbers, SECONDS a positive number\n";
        return 2;
    }
    zb::monkey::Monkey monkey(static_cast<unsigned>(*seed), seconds, actions);
#ifdef ZEMBROOK_SANITIZED
    running = &monkey;
    __sanitizer_set_death_callback(sayWhereTheMonkeyWas);
#endif
    return monkey.run();
}

#include <iostream>

#include "app/AppOptions.hpp"
#include "app/Headless.hpp"
#ifdef ZEMBROOK_HAS_DESKTOP
#include "app/Desktop.hpp"
#endif

int main(int argc, char** argv) {
    using namespace zb::app;
    ParseResult parsed = parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "zembrook: " << parsed.error << "\nzembrook --help lists the options.\n";
        return 2;
    }
    const AppOptions& options = parsed.options;
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    if (options.headless) return runHeadless(options);
#ifdef ZEMBROOK_HAS_DESKTOP
    return runDesktop(options);
#else
    std::cerr << "zembrook: this build has no window; run it with --headless (zembrook --headless --help)\n";
    return 2;
#endif
}

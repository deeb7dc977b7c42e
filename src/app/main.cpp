/*
 * Parses the command line first, then picks one way to run: a parse error or a help request ends
 * the program here, otherwise the headless or windowed run supplies the exit code.
 */
#include <iostream>

#include "app/AppOptions.hpp"
#include "app/Headless.hpp"
#ifdef ZEMBROOK_HAS_DESKTOP
#include "app/Desktop.hpp"
#else
#include "app/WindowLauncher.hpp"
#endif

int main(int argc, char** argv) {
    using namespace zb::app;
    ParseResult parsed = parseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "zembrook: " << parsed.error << "\nzembrook --help lists the options.\n";
        // 2 marks a bad command line; --help returns 0.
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
    return startWindow(argv);
#endif
}

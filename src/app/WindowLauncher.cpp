/*
 * Replaces this process with the window binary found beside the running executable.
 */
#include "app/WindowLauncher.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace zb::app {

int startWindow(char** argv) {
    std::error_code ignored;
    // Resolving the link to the running executable makes the lookup independent of the working
    // directory and of argv[0].
    const std::filesystem::path window = std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / "zembrook-window";
    execv(window.c_str(), argv);
    std::cerr << "zembrook: this build has no window (" << window.string() << ": " << std::strerror(errno)
              << "); run it with --headless (zembrook --headless --help)\n";
    return 2;
}

}  // namespace zb::app

// A local cross-promotion feed for playing and trying the game's tiles:
//   zembrook-feed-server [--port N]
// Prints the feed's address on its first line, then serves until interrupted.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "FeedServer.hpp"

namespace {
// Written by the signal handlers and polled by main's wait loop; volatile sig_atomic_t is a type a
// handler may portably set.
volatile std::sig_atomic_t gStop = 0;

void usage(std::ostream& out) {
    out << "Usage: zembrook-feed-server [--port N]\n"
           "Serves a cross-promotion feed on 127.0.0.1 (a free port unless N is given) until interrupted.\n"
           "Its first line of output is the feed's address, for zembrook --feed-url.\n";
}
}  // namespace

int main(int argc, char** argv) {
    // Stays 0, meaning a free port, unless --port is given; an explicit "--port 0" is refused
    // below.
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage(std::cout), 0;
        char* end = nullptr;
        // The comma makes strtol fill port and end before *end is tested, so "8080" passes while
        // "80x" stops at the x and falls through to the error, which names --port rather than its
        // value.
        if (arg == "--port" && i + 1 < argc && (port = static_cast<int>(std::strtol(argv[++i], &end, 10)), *end == 0) &&
            port > 0 && port < 65536)
            continue;
        std::cerr << "zembrook-feed-server: bad option " << arg << "\n";
        usage(std::cerr);
        return 2;
    }
    try {
        feedserver::FeedServer server(port);
        // endl flushes, so a program reading this through a pipe gets the address at once.
        std::cout << server.url("/feed") << std::endl;
        std::cout << "  pictures:  " << server.url("/pictures/GAME/SHAPE.png") << "\n"
                  << "  only this app:  " << server.url("/feed?games=self") << "\n"
                  << "  faults (as the feed, or as every picture with /feed?pictures=NAME):\n";
        for (const auto& f : feedserver::FeedServer::faults())
            std::cout << "    " << server.url("/fault/" + std::string(f.name)) << "  " << f.what << "\n";
        std::cout.flush();
        // Handlers only raise the flag; the loop sees it within about 100 ms, and leaving the try
        // block then destroys the server, which ends its serving.
        std::signal(SIGINT, [](int) { gStop = 1; });
        std::signal(SIGTERM, [](int) { gStop = 1; });
        while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } catch (const std::exception& e) {
        std::cerr << "zembrook-feed-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

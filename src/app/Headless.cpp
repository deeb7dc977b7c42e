/*
 * Sets up one windowless run, plays it and turns its outcome into an exit code. The trace writer
 * is attached to the world before the session starts, so that it is there while the first scene
 * loads.
 */
#include "app/Headless.hpp"

#include <iostream>

#include "app/GameSession.hpp"
#include "app/RunFiles.hpp"
#include "platform/headless/ScriptRunner.hpp"
#include "platform/headless/TraceWriter.hpp"

namespace zb::app {

namespace {

int play(GameSession& session, const std::optional<Script>& script) {
    World& world = session.world();
    const float dt = session.options().dt;
    // Each frame advances by the same dt however long it took to compute: at the default 1/60, 60
    // frames make one second.
    auto step = [&world, dt] { world.frame(dt); };
    if (script) {
        ScriptRunner::Result result = ScriptRunner(world, step, std::cerr).run(*script);
        if (result.exitCode) std::cerr << result.message << '\n';
        return result.exitCode;
    }
    const std::optional<long> frames = session.options().frames;
    // Quit is tested before each frame, so a quit requested during start plays none. Without
    // --frames, only a quit ends the loop.
    for (long n = 0; !world.system().quitRequested() && (!frames || n < *frames); ++n) step();
    return 0;
}

}  // namespace

int runHeadless(const AppOptions& options) {
    // Declared before the writer, so that the trace stream outlives it.
    RunFiles files;
    if (auto code = openRunFiles(options, files)) return *code;
    std::ostream& out = options.traceFile ? files.trace : std::cout;

    GameSession session(options);
    TraceWriter writer(session.world(), out);
    session.world().web().setWaitAtPoll(true);
    // With the trace in a file, the log also shows on the terminal.
    session.world().log().setEcho(options.verbose || options.traceFile.has_value());
    int code = 0;
    try {
        if (std::string error = session.start(); !error.empty()) {
            std::cerr << "zembrook: " << error << '\n';
            code = 2;
        } else {
            code = play(session, files.script);
        }
    } catch (const std::exception& e) {
        std::cerr << "zembrook: stopped by an error in the frame loop: " << e.what() << '\n';
        code = 1;
    }
    // Outside the try block, so the end record is also written after a failed start or an
    // exception.
    writer.writeEnd();
    return code;
}

}  // namespace zb::app

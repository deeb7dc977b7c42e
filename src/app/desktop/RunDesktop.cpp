/*
 * Runs the game in a desktop window and returns the process's exit code. runDesktop opens the
 * run's files, creates the session and the window, connects sound, links and sharing to the world,
 * then starts the session and hands over to play. There a single step, events first and then a
 * frame, is driven either by a script or by a loop that lasts until quit is requested. An
 * exception gives code 1 and a failed start code 2.
 */
#include <fstream>
#include <iostream>
#include <optional>

#include "app/Desktop.hpp"
#include "app/GameSession.hpp"
#include "app/RunFiles.hpp"
#include "app/desktop/DesktopApp.hpp"
#include "app/desktop/MixerAudio.hpp"
#include "platform/headless/ScriptRunner.hpp"
#include "platform/headless/TraceWriter.hpp"
#include "platform/prefs/SaveNotice.hpp"
#include "platform/services/Links.hpp"

#ifndef ZEMBROOK_ASSETS_DIR
#define ZEMBROOK_ASSETS_DIR "assets"
#endif

namespace zb::app {
namespace {

std::string assetsDir() {
    const char* env = std::getenv("ZEMBROOK_ASSETS");
    // A variable that is set but empty counts as unset.
    return env && *env ? env : ZEMBROOK_ASSETS_DIR;
}

// Web and mail links go to the desktop's handler, store-app links to the store's web page; a
// link nothing here can open says so in the log.
void openLink(Log& log, const std::string& url) {
    std::string link = links::storeWebPage(url).value_or(url);
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (link.rfind(scheme, 0) == 0) {
            if (SDL_OpenURL(link.c_str()) != 0) log.write("Could not open " + link + ": " + SDL_GetError());
            return;
        }
    log.write(url.rfind("market://", 0) == 0 ? "No store app is present to open " + url
                                             : "No app on this computer opens " + url);
}

int play(World& world, desktop::DesktopApp& app, const std::optional<Script>& script) {
    auto step = [&world, &app] {
        // Closing the window is the player quitting the game.
        if (!app.pumpEvents() && !world.system().quitRequested()) world.system().quit();
        // The frame still runs after the window is closed; the loop sees the quit request before
        // its next step.
        app.frame();
    };
    if (script) {
        ScriptRunner::Result result = ScriptRunner(world, step, std::cerr).run(*script);
        if (result.exitCode) std::cerr << result.message << '\n';
        return result.exitCode;
    }
    while (!world.system().quitRequested()) step();
    return 0;
}

}  // namespace

int runDesktop(const AppOptions& options) {
    RunFiles files;
    // A code returned here ends the run before a session or window exists.
    if (auto code = openRunFiles(options, files)) return *code;
    GameSession session(options);
    World& world = session.world();
    world.settings().set("ad-panels", "on");  // each simulated ad is a panel the player closes
    // Declared after the session, so it is destroyed before the world it was given.
    std::optional<TraceWriter> writer;
    if (options.traceFile) writer.emplace(world, files.trace);
    world.log().setEcho(options.verbose);
    int code = 0;
    try {
        desktop::DesktopApp app(world, {options.width, options.height, options.fullscreen, "Zembrook",
                                        options.screenshotDir.value_or(""), options.fps});
        world.audio().setBackend(desktop::MixerAudio::open(assetsDir() + "/sounds"));
        world.system().setLinkOpener([&world](const std::string& url) { openLink(world.log(), url); });
        world.android().setShareHandler([](const std::string&, const std::string& text) {
            SDL_SetClipboardText(text.c_str());  // the desktop's way to pass text on
        });
        if (std::string error = session.start(); !error.empty()) {
            std::cerr << "zembrook: " << error << '\n';
            code = 2;
        } else {
            SaveNotice::showIfAny(world);
            code = play(world, app, files.script);
        }
        // Detached while the app still exists, as the app is destroyed at the end of this block.
        world.audio().setBackend(nullptr);
    } catch (const std::exception& e) {
        std::cerr << "zembrook: " << e.what() << '\n';
        code = 1;
    }
    // Reached after a caught exception too, so the trace gets its end either way.
    if (writer) writer->writeEnd();
    return code;
}

}  // namespace zb::app

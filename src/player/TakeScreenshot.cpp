/*
 * On a press of F9, counts up to a file name not yet on disk, captures the screen under it and
 * logs the outcome.
 */
#include "player/TakeScreenshot.hpp"

#include <filesystem>
#include <string>

#include "platform/core/World.hpp"

void TakeScreenshot::onFrame() {
    if (!world().input().pressed(zb::Key::F9)) return;
    zb::System& system = world().system();
    std::string name;
    do {
        // Counting comes before the test, so numbering starts at 1; with screenshot1.png present,
        // the first press takes screenshot2.png.
        ++screenshotCount;
        name = "screenshot" + std::to_string(screenshotCount) + ".png";
    } while (std::filesystem::exists(system.capturePath(name)));
    // The player learns where it went, or that there was nothing to save.
    const bool written = system.captureScreen(name);
    world().log().write(written ? "Screenshot saved as " + system.capturePath(name)
                                : "No screenshot: nothing was drawn to save as " + name);
}

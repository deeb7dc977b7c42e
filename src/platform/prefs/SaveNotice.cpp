/*
 * Builds a canvas holding a backdrop, two texts and an OK button, whose tap destroys the canvas
 * panel through the world.
 */
#include "platform/prefs/SaveNotice.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiKit.hpp"

namespace zb {

namespace {

constexpr Colour kBackdrop{0.06f, 0.07f, 0.09f, 0.9f}, kLight{0.92f, 0.92f, 0.94f, 1}, kDark{0.1f, 0.1f, 0.1f, 1};

}  // namespace

void SaveNotice::showIfAny(World& world) {
    const std::string& notice = world.prefs().notice();
    // The search by name keeps a second call from stacking another panel on one still showing.
    if (notice.empty() || world.find(kName)) return;
    SceneObject& panel = uikit::canvas(world, kName, kOrder);
    world.keepAcrossLoads(panel);
    // Takes every tap but OK's: the game waits until the notice is read.
    SceneObject& backdrop = uikit::image(panel, "Backdrop", uikit::kFullScreen, kBackdrop).object();
    uikit::text(backdrop, "Title", {140, 170, 1000, 70}, "About your saved progress", 48, kLight);
    uikit::text(backdrop, "Message", {140, 260, 1000, 180}, notice, 30, kLight);
    // Centred under the texts: 540 + 200 / 2 and 140 + 1000 / 2 are both 640.
    constexpr uikit::Rect kOk{540, 480, 200, 80};
    SceneObject& ok = uikit::image(backdrop, "OK", kOk, kLight, "button").object();
    // Runs long after this function returns, so it captures only objects that live in the world,
    // no locals.
    ok.add<Button>().addListener([&world, &panel] { world.destroy(panel); });
    uikit::text(ok, "Label", kOk, "OK", 36, kDark);
}

}  // namespace zb

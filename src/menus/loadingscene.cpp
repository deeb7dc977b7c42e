/*
 * Loads a named scene in the background and animates the wait. onStart begins the load, the first
 * onFrame starts the coroutine, and that updates the tyre and the bar once a frame until the load
 * is done.
 */
#include "menus/loadingscene.hpp"

#include <algorithm>

#include "platform/core/World.hpp"

namespace {
constexpr float kLoadReportCap = 0.9f;  // a background load reports at most this until activated
constexpr int kBoostStep = 30;
}  // namespace

void loadingscene::onCreate() { world().setTimeScale(1); }

void loadingscene::onStart() { async = world().scenes().loadAsync(LoadingSceneName); }

void loadingscene::onFrame() {
    // Without this flag each frame would start another coroutine.
    if (loadScene) return;
    loadScene = true;
    startSequence(LoadNewScene());
}

zb::Coroutine loadingscene::LoadNewScene() {
    while (async && !async->done()) {
        // Scaled by the cap so the bar can fill: 0.45 gives 0.5, and 0.9 gives 1.
        float progress = std::clamp(async->progress() / kLoadReportCap, 0.0f, 1.0f);
        if (zb::Image* tyre = tyreImage.get())
            tyre->transform().rotate({0, 0, world().time().deltaTime * static_cast<float>(-boost)});
        // The turning rate goes 10, 40, 70 and so on, one step a frame.
        boost += kBoostStep;
        if (zb::Image* bar = sliderBar.get()) bar->setFillAmount(progress);
        co_await zb::nextFrame();
    }
}

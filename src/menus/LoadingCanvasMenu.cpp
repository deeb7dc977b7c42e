/*
 * Plays the loading bar one step a frame, then swaps this canvas for the main one.
 */
#include "menus/LoadingCanvasMenu.hpp"

#include "platform/core/World.hpp"

namespace {
constexpr int kBoostStep = 20;
}

void LoadingCanvasMenu::onStart() {
    world().log().write("LOOOOOOOOOOOOOOOODing");
    startSequence(FillingPosition());
    // A level may be left with time frozen by a panel, and the tyre's turn depends on deltaTime.
    world().setTimeScale(1);
}

zb::Coroutine LoadingCanvasMenu::FillingPosition() {
    while (steps_ < kSteps) {
        if (zb::Image* tyre = tyerImage.get())
            tyre->transform().rotate({0, 0, world().time().deltaTime * static_cast<float>(-boost)});
        boost += kBoostStep;
        ++steps_;
        if (zb::Image* bar = fillImage.get()) bar->setFillAmount(static_cast<float>(steps_) / kSteps);
        co_await zb::nextFrame();
    }
    object().setShown(false);
    if (zb::Canvas* main = MainCanvas.get()) main->object().setShown(true);
    if (zb::Image* bar = fillImage.get()) bar->setFillAmount(0);
    // Back to zero so a later run fills the bar from the start.
    steps_ = 0;
}

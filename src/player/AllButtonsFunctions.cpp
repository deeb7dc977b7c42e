/*
 * Carries out the on-foot buttons, registered by name as operations. Sprint and Walk set the pace
 * at once, while Wash and btnOK also start coroutines that finish over later frames. Nearly
 * everything is reached through GM, and the coroutines look it up again after their timed waits,
 * because objects can go away in between.
 */
#include "player/AllButtonsFunctions.hpp"

#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/Joystick.hpp"
#include "player/JoystickEvent.hpp"

namespace {
using ABF = AllButtonsFunctions;
// The strings are the operations' names, separate from the C++ ones, so renaming a method must
// leave them as they are.
const zb::Operations::Register<AllButtonsFunctions> kOps{
    "AllButtonsFunctions",
    {{"Sprint", &ABF::Sprint}, {"Walk", &ABF::Walk}, {"Wash", &ABF::Wash}, {"btnOK", &ABF::btnOK}}};

constexpr float kSprintSpeed = 5;
constexpr float kWalkSpeed = 3;
constexpr double kWashSeconds = 4;
constexpr double kPageFade = 1;
constexpr float kPageDestroyDelay = 0.2f;

// A target that is unset or gone is skipped, so callers need no check of their own.
void show(const zb::Ref<zb::SceneObject>& target, bool shown) {
    if (zb::SceneObject* o = target.get()) o->setShown(shown);
}
}  // namespace

void AllButtonsFunctions::Sprint() { setPace("SPRINTING", kSprintSpeed, true); }

void AllButtonsFunctions::Walk() { setPace("WALKING", kWalkSpeed, false); }

// Changes the stick's speed and the walker's sprint flag together; if one of the two is missing,
// the other is still set.
void AllButtonsFunctions::setPace(const char* line, float forwardSpeed, bool sprinting) {
    world().log().write(line);
    if (zb::Joystick* stick = joystick()) stick->moveSpeed = forwardSpeed;
    if (JoystickEvent* events = walkerEvents()) events->sprint = sprinting;
}

// The water and the cutscene panel come on at once; the rest of the wash runs in the coroutine.
void AllButtonsFunctions::Wash() {
    show(WashWater, true);
    if (GameManager* gm = GM.get()) {
        show(gm->CutScenePannel, true);
        if (VehicleCamera* cam = gm->MainCamera ? gm->MainCamera->get<VehicleCamera>() : nullptr) ++cam->Switch;
    }
    startSequence(washCorotuine());
}

zb::Coroutine AllButtonsFunctions::washCorotuine() {
    show(WashBtn, false);
    GameManager* gm = GM.get();
    // Without a manager the wash ends here, with only its button hidden.
    if (!gm) co_return;
    if (zb::Animator* anim = gm->Character ? gm->Character->get<zb::Animator>() : nullptr) anim->setBool("wash", true);
    gm->mapOff();
    show(gm->pauseButton, false);
    show(gm->infoBtn, false);
    // Nothing in this class switches the stick or the hidden buttons back on: the wash leads to
    // the win.
    if (zb::Joystick* stick = joystick()) stick->activated = false;
    show(gm->SprintBtn, false);
    co_await zb::seconds(kWashSeconds);
    // Looked up anew, since the plain pointer taken before the 4 s wait may no longer be valid.
    if (GameManager* still = GM.get()) still->win = true;
}

// Nothing while a page is turning or on the last page: the last page ends the tutorial with
// its own button.
void AllButtonsFunctions::btnOK() {
    GameManager* gm = GM.get();
    if (turning_ || !gm || !gm->TutorialPanel || gm->TutorialPanel->transform().childCount() < 2) return;
    startSequence(okCorotuine());
}

// GM must be set when this starts, which btnOK checks. Each way out after the flag goes up has to
// lower it again, or OK would stay dead.
zb::Coroutine AllButtonsFunctions::okCorotuine() {
    turning_ = true;
    GM->ImageFade();
    co_await zb::seconds(kPageFade);
    zb::SceneObject* panel = GM ? GM->TutorialPanel.get() : nullptr;
    // Checked again because the panel or its pages may have changed during the fade.
    if (!panel || panel->transform().childCount() < 2) {
        turning_ = false;
        co_return;
    }
    // The next page is shown before the old one goes. With pages A, B and C, B appears, A is
    // destroyed, and B becomes the first child for the next turn.
    panel->child(1)->setShown(true);
    zb::Ref<zb::SceneObject> turned = panel->child(0);
    // The reference turns null once the page is really gone, which ends the loop below. Until then
    // the old page is still child 0, and another turn would start from it again.
    world().destroy(*turned, kPageDestroyDelay);
    while (turned) co_await zb::nextFrame();
    turning_ = false;
}

// Null when any link on the way is missing, as is walkerEvents; setPace and the wash count on
// that.
zb::Joystick* AllButtonsFunctions::joystick() const {
    GameManager* gm = GM.get();
    return gm && gm->JoyStick ? gm->JoyStick->get<zb::Joystick>() : nullptr;
}

JoystickEvent* AllButtonsFunctions::walkerEvents() const {
    GameManager* gm = GM.get();
    return gm && gm->Character ? gm->Character->get<JoystickEvent>() : nullptr;
}

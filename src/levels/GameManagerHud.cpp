/*
 * Runs the tutorial, the instruction and information cards, the full-screen fade and the small
 * interface switches. A card follows a fixed path: a sequence shows it after a delay, and startOk
 * then closes it, hands out the controls, sets the play time and lets game time run. Info and
 * InfoOk form a similar pair that stops and restarts time in mid-play. The fade is two chained
 * sequences. Figure visibility is the shared state that decides which controls come back.
 */
#include <array>

#include "ads/Allads.hpp"
#include "cameras/AllCutScens.hpp"
#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/Joystick.hpp"
#include "platform/ui/PanelOpacity.hpp"

namespace {
// Seconds by Level - 1. These replace the countdown given at set-up once startOk runs; level 4,
// for example, is set up with 150 but played with 120.
constexpr std::array<float, 12> kPlayTimes{300, 250, 200, 120, 200, 180, 60, 250, 300, 250, 120, 250};

// Same order as the play times: level 8 reads entry 7.
constexpr std::array<const char*, 12> kInstructionTexts{
    "Go to the Bathroom and get ready for school",
    "Drive The bus and pick up the kids",
    "Bus is waiting for you outside pick up the bag and go to school",
    "Reach the school on time and park the bus at school",
    "Pick up the book and sit in the class",
    "Find the cleaning bucket and clean the bus",
    "You have bunked the class, Go to the class room before teacher Detects you",
    "School time is finished drop the kids at their homes",
    "Good Morning Another Exciting day is waiting for you",
    "Drive The bus and pick up the kids.",
    "Don't hit obstacles to pass the driving test ",
    "Pick up the kids and take them to a tour",
};

// The information card repeats the mission, except for a full stop in levels 7 and 10.
const char* infoText(int level) {
    // The default case indexes without a check, so callers must have passed levelKnown; level 0
    // would read entry -1.
    switch (level) {
        case 7: return "You have bunked the class, Go to the class room before teacher Detects you.";
        case 10: return "Drive The bus and pick up the kids";
        default: return kInstructionTexts[level - 1];
    }
}

constexpr float kStickTouchSize = 40;
constexpr float kStickZoneRadius = 120;
constexpr float kVehicleDistance = 8.2f;
constexpr float kVehicleHeight = -0.04f;
constexpr float kVehicleAngle = 25.58f;
constexpr int kParkingLevel = 4;  // its driving controls come with the end of its cut-scene
constexpr float kFadeSpeed = 4;   // opacity per second of game time
constexpr double kFadeStep = 0.01;
constexpr double kFadeHold = 1;
constexpr double kCardDelay = 2;
constexpr double kMapOffDelay = 0.1;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Tutorial.

void GameManager::Tutorial() {
    if (AllCutScens* cutScenes = cutscneObject.get()) show(cutScenes->tutorialObjects, true);
    show(TutorialPanel, true);
}

void GameManager::tutorialEnd() {
    ButtonClick();
    show(Tutorialtxt5, false);
    show(TutorialPanel, false);
    setJoystick(false);
    // Time must run again before the fade starts, since its steps grow with deltaTime and would
    // stand still at a scale of 0.
    world().setTimeScale(1);
    startSequence(CutSceneStarted());
    startCutScene(&AllCutScens::CutScene1);
}

// ---------------------------------------------------------------------------------------------
// Instruction and information cards.

void GameManager::Instructions() { startSequence(instructions()); }

zb::Coroutine GameManager::instructions() {
    // The wait comes first, so the card shows the level and label as they are 2 s later. If the
    // level is unknown, the label keeps its old text.
    co_await zb::seconds(kCardDelay);
    show(info, true);
    show(instructionOne, true);
    if (zb::Text* text = instructionText.get(); text && levelKnown()) text->text = kInstructionTexts[Level - 1];
    requestBridgeBanner();
}

void GameManager::startOk() {
    restorePlayControls();
    // The stick is tuned only for play on foot; with the figure hidden, restorePlayControls has
    // just turned on the driving controls instead.
    if (zb::Joystick* stick = joystick(); stick && characterShown()) {
        stick->touchSize = kStickTouchSize;
        stick->zoneRadius = kStickZoneRadius;
    }
    ButtonClick();
    show(map, true);
    show(infoBtn, true);
    show(pauseButton, true);
    show(timerBackImage, true);
    show(info, false);
    // Overwrites whatever is left of the countdown, so time spent before the card is closed does
    // not count against the player.
    setTime();
    world().setTimeScale(1);
    sendLevelEvent("Level Play");
    hideBridgeBanner();
    callFacade(&Allads::FbIntAd);
}

void GameManager::setTime() {
    if (levelKnown()) timer = kPlayTimes[Level - 1];
}

void GameManager::Info() {
    // Only the on-foot controls are taken away; the driving controls stay as they are.
    show(SprintBtn, false);
    setJoystick(false);
    show(info, true);
    show(InfoInstruction, true);
    if (zb::Text* text = InfoText.get(); text && levelKnown()) text->text = infoText(Level);
    // Game time stands still while the card is open. InfoOk sets the scale back to 1, not to an
    // earlier value.
    world().setTimeScale(0);
    requestBridgeBanner();
}

void GameManager::InfoOk() {
    // Info keeps no record of which controls were on, so they are chosen afresh from the figure's
    // visibility.
    restorePlayControls();
    show(InfoInstruction, false);
    show(info, false);
    world().setTimeScale(1);
    hideBridgeBanner();
}

// ---------------------------------------------------------------------------------------------
// Full-screen fade: in over about 0.25 s, held 1 s, out over about 0.25 s, all in game time.

void GameManager::ImageFade() { startSequence(CutSceneStarted()); }

zb::Coroutine GameManager::CutSceneStarted() {
    co_await zb::nextFrame();
    if (zb::Image* image = f_image.get()) {
        image->object().setShown(true);
        image->setEnabled(true);
    }
    if (zb::PanelOpacity* fade = fadeOpacity()) fade->alpha = 0;
    // The opacity is fetched again after each wait, because the object may be gone by then; the
    // loop then simply ends. With a deltaTime of 0.02 a pass adds 0.08, so 13 passes reach 1.04
    // and stop it.
    for (zb::PanelOpacity* fade = fadeOpacity(); fade && fade->alpha < 1; fade = fadeOpacity()) {
        fade->alpha += kFadeSpeed * world().time().deltaTime;
        co_await zb::seconds(kFadeStep);
    }
    // Reached even when there is no opacity to change, so the image shown above is still hidden
    // again after the hold.
    startSequence(ImageUnFade());
}

zb::Coroutine GameManager::ImageUnFade() {
    co_await zb::seconds(kFadeHold);
    // The fade-in can end a little above 1, so the way down starts from exactly 1.
    if (zb::PanelOpacity* fade = fadeOpacity()) fade->alpha = 1;
    for (zb::PanelOpacity* fade = fadeOpacity(); fade && fade->alpha > 0; fade = fadeOpacity()) {
        fade->alpha -= kFadeSpeed * world().time().deltaTime;
        co_await zb::seconds(kFadeStep);
    }
    // Shown and enabled are both undone, as the fade-in set both.
    if (zb::Image* image = f_image.get()) {
        image->setEnabled(false);
        image->object().setShown(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Minimap and the vehicle view.

void GameManager::mapOff() { startSequence(MapOff()); }

zb::Coroutine GameManager::MapOff() {
    co_await zb::seconds(kMapOffDelay);
    show(map, false);
}

void GameManager::carCamChange() {
    if (VehicleCamera* cam = followCamera()) {
        // With an empty playerCar this clears the target, and the follow camera then stays where
        // it is.
        cam->target = at(playerCar, 0);
        cam->distance = kVehicleDistance;
        cam->height = kVehicleHeight;
        cam->Angle = kVehicleAngle;
    }
    // Hiding the figure also steers later choices: restorePlayControls will bring back the driving
    // controls after a card. The parking level skips this block, so its controls stay as they
    // were.
    if (Level != kParkingLevel) {
        show(Character, false);
        setDrivingControls(true);
    }
    setJoystick(false);
}

// ---------------------------------------------------------------------------------------------
// Buildings and small interface operations for the scene's own buttons and events.

void GameManager::HouseOff() { show(house, false); }
void GameManager::HouseOn() { show(house, true); }
void GameManager::HouseInsideOff() { show(houseInside, false); }
void GameManager::HouseInsideOn() { show(houseInside, true); }
void GameManager::SchoolOff() { show(School, false); }
void GameManager::SchoolOn() { show(School, true); }

void GameManager::startButton() {
    world().setTimeScale(1);
    show(timerBackImage, true);
}

// Leaves the joystick and sprint button alone; only the driving controls and timer panel go.
void GameManager::guiOff() {
    setDrivingControls(false);
    show(timerBackImage, false);
}

zb::Coroutine GameManager::JoyStickOn() {
    co_await zb::seconds(1);
    setJoystick(true);
    if (zb::Animator* anim = characterAnimator()) {
        // Both pick flags are cleared before idle is set, so the animator is not left with two
        // poses asked for at once.
        anim->setBool("downPick", false);
        anim->setBool("pick", false);
        anim->setBool("idle", true);
    }
}

zb::Coroutine GameManager::End_T() {
    co_await zb::seconds(1);
    show(Character, true);
    show(MainCamera, true);
}

zb::Coroutine GameManager::maincamOn() {
    co_await zb::seconds(4);
    // Stops game time, not just the camera. It runs again once something such as startOk or
    // startButton sets the scale to 1.
    world().setTimeScale(0);
}

zb::Coroutine GameManager::onesec() { co_await zb::seconds(1); }

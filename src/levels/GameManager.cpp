/*
 * Turns the play scene into the level that the saved progress asks for. Scene start first brings
 * the interface to a neutral state, then reads the saved quest number, checks it and runs that
 * level's set-up, which sets a countdown, arranges the walker, driver or bus and opens with a
 * cut-scene, the tutorial or an instruction card. The rest is small shared steps for objects,
 * controls and cameras, which skip whatever reference is not set, so the set-up code can call them
 * without testing first.
 */
#include "levels/GameManager.hpp"

#include <climits>

#include "ads/Allads.hpp"
#include "cameras/AllCutScens.hpp"
#include "cameras/SuccessCamera.hpp"
#include "cameras/VehicleCamera.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/Joystick.hpp"
#include "platform/packages/Minimap.hpp"
#include "platform/ui/PanelOpacity.hpp"
#include "player/Person.hpp"

// Static, so these belong to no single director and outlive each one. The reset below repeats the
// same starting values; change both together.
int GameManager::TotalScore = 0;
int GameManager::failCounter = 1;
bool GameManager::tutorialSeen = false;

namespace {
const zb::World::StaticReset kReset{[] {
    GameManager::TotalScore = 0;
    GameManager::failCounter = 1;
    GameManager::tutorialSeen = false;
}};

using GM = GameManager;
// Ties each method to a text name. A renamed method can keep its old key, but a changed key breaks
// whatever calls the operation by that text.
const zb::Operations::Register<GameManager> kOps{"GameManager",
                                                 {{"StartLevel", &GM::StartLevel},
                                                  {"UpdateScore", &GM::UpdateScore},
                                                  {"ShowScore", &GM::ShowScore},
                                                  {"FailCount", &GM::FailCount},
                                                  {"ButtonClick", &GM::ButtonClick},
                                                  {"pauseMenu", &GM::pauseMenu},
                                                  {"resumeGame", &GM::resumeGame},
                                                  {"restart", &GM::restart},
                                                  {"Home", &GM::Home},
                                                  {"nextLevel", &GM::nextLevel},
                                                  {"HomeSuccess", &GM::HomeSuccess},
                                                  {"NoSkip", &GM::NoSkip},
                                                  {"watchVideo", &GM::watchVideo},
                                                  {"rateUs", &GM::rateUs},
                                                  {"noRate", &GM::noRate},
                                                  {"Tutorial", &GM::Tutorial},
                                                  {"tutorialEnd", &GM::tutorialEnd},
                                                  {"Instructions", &GM::Instructions},
                                                  {"startOk", &GM::startOk},
                                                  {"Info", &GM::Info},
                                                  {"InfoOk", &GM::InfoOk},
                                                  {"ImageFade", &GM::ImageFade},
                                                  {"mapOff", &GM::mapOff},
                                                  {"carCamChange", &GM::carCamChange},
                                                  {"HouseOff", &GM::HouseOff},
                                                  {"HouseOn", &GM::HouseOn},
                                                  {"HouseInsideOff", &GM::HouseInsideOff},
                                                  {"HouseInsideOn", &GM::HouseInsideOn},
                                                  {"SchoolOff", &GM::SchoolOff},
                                                  {"SchoolOn", &GM::SchoolOn},
                                                  {"startButton", &GM::startButton},
                                                  {"guiOff", &GM::guiOff}}};

constexpr float kDriverDistance = 2.61f;
constexpr float kDriverAngle = 24.28f;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene start.

void GameManager::onStart() {
    // The bridge is looked up in the world, so a reference set on this field beforehand is
    // replaced.
    AdsObj = world().findComponent<zb::BannerBridge>();
    resetInterface();
    // Info and maincamOn stop game time with a scale of 0; a level has to start with it running.
    world().setTimeScale(1);
    setResultCamera(false);
    int quest = world().prefs().getInt(SavedKeys::Quest);
    // The saved number counts from zero: quest 0 opens level 1 and quest 11 opens level 12.
    // INT_MAX is kept as it is because adding 1 would overflow a signed int; levelKnown then turns
    // it down.
    Level = quest < INT_MAX ? quest + 1 : quest;
    // This check must stay ahead of the indexing below. For an unknown level the scene keeps only
    // the neutral interface, and Level keeps the rejected number, so later code has to ask
    // levelKnown again.
    if (!levelKnown()) {
        world().log().write("Quest " + std::to_string(quest) + " names no level of this scene");
        return;
    }
    show(levels[Level - 1], true);
    setUpLevel();
}

// Runs before the level is known, so it holds only what the levels share. The set-up that follows
// overrides parts of it: the timer of 3, for one, lasts only until the level sets its own
// countdown.
void GameManager::resetInterface() {
    show(infoBtn, false);
    if (zb::Image* fade = f_image.get()) {
        fade->setEnabled(false);
        fade->object().setShown(false);
    }
    setJoystick(false);
    show(SprintBtn, false);
    show(skipLevel2, false);
    show(map, true);
    show(TutorialPanel, false);

    win = false;
    show(pauseButton, false);
    timerOver = false;
    show(SkipLevel, false);

    TotalScore = world().prefs().getInt(SavedKeys::TotalScore);

    timer = 3;
    SuccessScore = 500;
    levelUp = damage = carloose = stopTime = playerWin = false;

    // The list holds addresses because an initializer list of references would copy each of them.
    for (const ObjectRef* panel : {&instructionOne, &timeUpImage, &timerBackImage, &youLoose, &rateUsPopup})
        show(*panel, false);
    setDrivingControls(false);
    for (const ObjectRef* panel : {&info, &pauseImage, &winGameImage, &timesupBackground, &carDamageBackground})
        show(*panel, false);
}

// Both upper bounds are needed: kLevelCount guards the twelve-entry tables of times and texts,
// while the size guards the scene's own list, which may be shorter. With ten entries in levels,
// level 11 is unknown.
bool GameManager::levelKnown() const {
    return Level >= 1 && Level <= kLevelCount && Level <= static_cast<int>(levels.size());
}

// Expects a level that levelKnown has accepted. Markers in LevelPositions follow the level number
// less one (level 4 uses 3, level 9 uses 8), whereas the indices into busPos are picked case by
// case.
void GameManager::setUpLevel() {
    switch (Level) {
        case 1:
            setUpWalkerLevel(300, 0);
            // The first visit gets the tutorial in place of the cut-scene, which tutorialEnd
            // starts later. The key is written as the tutorial opens, not when it ends, so one
            // left halfway does not open again.
            if (world().prefs().hasKey(SavedKeys::TutorialSeen)) {
                show(MainCamera, true);
                startCutScene(&AllCutScens::CutScene1);
            } else {
                Tutorial();
                tutorialSeen = true;
                world().prefs().setInt(SavedKeys::TutorialSeen, 1);
            }
            break;
        case 2:
        case 10:
            setUpDriverLevel(250, &AllCutScens::CutScene2);
            showBusAt(0, false);
            break;
        case 3:
            // Unlike the other levels, this one places no figure and sets no camera target here.
            timer = 200;
            startCutScene(&AllCutScens::CutScene3);
            showBusAt(1, false);
            break;
        case 4: setUpVehicleLevel(150, at(LevelPositions, 3)); break;
        case 5: setUpCardLevel(200); break;
        case 6: setUpDriverLevel(180, &AllCutScens::CutScene2); break;
        case 7: setUpCardLevel(60); break;
        case 8:
            setUpDriverLevel(250, &AllCutScens::CutScene5);
            showBusAt(0, false);
            break;
        case 9:
            setUpWalkerLevel(300, 8);
            show(MainCamera, true);
            startCutScene(&AllCutScens::CutScene1);
            break;
        case 11: setUpVehicleLevel(120, at(busPos, 2)); break;
        case 12:
            setUpDriverLevel(250, &AllCutScens::CutScene2);
            showBusAt(3, true);
            break;
        default: break;
    }
}

// Levels 1 and 9: the child on foot, at its marker.
void GameManager::setUpWalkerLevel(float countdown, int marker) {
    show(Driver, false);
    show(timerBackImage, false);
    timer = countdown;
    place(Character, at(LevelPositions, marker), true);
    // Only the target changes; distance, height and angle stay as the camera has them.
    if (VehicleCamera* cam = followCamera()) cam->target = Character;
}

// The driver becomes the steered figure for the rest of the scene.
void GameManager::setUpDriverLevel(float countdown, CutScene cutScene) {
    show(Character, false);
    timer = countdown;
    // From here on Character means the driver, and the walker can no longer be reached through
    // this field. That is why the walker is hidden first. Controls, minimap and camera code that
    // asks for Character now gets the driver.
    Character = Driver;
    show(Character, true);
    if (zb::Minimap* overlay = minimap()) overlay->followTarget = Character;
    if (VehicleCamera* cam = followCamera()) {
        cam->target = Character;
        cam->distance = kDriverDistance;
        cam->Angle = kDriverAngle;
    }
    // bind takes the object itself, not a reference that may be empty, so both the stick and the
    // driver must exist.
    if (zb::Joystick* stick = joystick(); stick && Driver) stick->bind(*Driver);
    startCutScene(cutScene);
}

// Levels 4 and 11: the bus from the start.
void GameManager::setUpVehicleLevel(float countdown, const ObjectRef& marker) {
    ObjectRef bus = at(playerCar, 0);
    show(bus, true);
    show(Character, false);
    if (zb::Minimap* overlay = minimap()) overlay->followTarget = bus;
    // For level 11 this also turns the driving controls on; for level 4 it leaves them off.
    carCamChange();
    place(bus, marker, true);
    startCutScene(&AllCutScens::CutScene4);
    timer = countdown;
}

// Levels 5 and 7 open on the instruction card.
void GameManager::setUpCardLevel(float countdown) {
    timer = countdown;
    // The card waits 2 s inside its sequence, so StartLevel below has placed the figure and shown
    // the camera before the card appears.
    startSequence(instructions());
    StartLevel();
}

// Without rotation the bus keeps the heading it already has: levels 2, 3, 8 and 10 do this, and
// only level 12 turns it to the marker.
void GameManager::showBusAt(int marker, bool withRotation) {
    ObjectRef bus = at(playerCar, 0);
    show(bus, true);
    place(bus, at(busPos, marker), withRotation);
}

void GameManager::startCutScene(CutScene cutScene) {
    // The inner parentheses are required, since a call binds tighter than ->*.
    if (AllCutScens* cutScenes = cutscneObject.get()) (cutScenes->*cutScene)();
}

void GameManager::StartLevel() {
    // Character is the driver if the level's set-up has swapped it. With Level at 0 the index is
    // -1, at gives an empty reference and nothing is moved.
    place(Character, at(LevelPositions, Level - 1), true);
    if (VehicleCamera* cam = followCamera()) cam->target = Character;
    show(MainCamera, true);
}

// ---------------------------------------------------------------------------------------------
// Shared steps.

GameManager::ObjectRef GameManager::at(const std::vector<ObjectRef>& list, int index) {
    // Returns a copy, so assigning to the result does not change the list. An index of -1 or one
    // equal to the size gives an empty reference, which show and place then ignore.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : ObjectRef{};
}

void GameManager::show(const ObjectRef& target, bool shown) {
    if (zb::SceneObject* o = target.get()) o->setShown(shown);
}

void GameManager::place(const ObjectRef& target, const ObjectRef& marker, bool withRotation) {
    zb::SceneObject* what = target.get();
    zb::SceneObject* where = marker.get();
    // If either end is missing, the object stays where it was.
    if (!what || !where) return;
    what->transform().setPosition(where->transform().position());
    if (withRotation) what->transform().setRotation(where->transform().rotation());
}

void GameManager::callFacade(FacadeCall call) {
    // The call is dropped when no facade instance exists.
    if (Allads* facade = Allads::instance.get()) (facade->*call)();
}

// Also false when no Character is set, which makes restorePlayControls choose the driving
// controls.
bool GameManager::characterShown() const { return Character && Character->shown(); }

void GameManager::setDrivingControls(bool enabled) {
    if (zb::Canvas* canvas = vehicleControlsCanvas.get()) canvas->setEnabled(enabled);
}

void GameManager::setJoystick(bool on) {
    if (zb::Joystick* stick = joystick()) stick->activated = on;
}

// The on-foot controls while the steered figure is shown, the driving controls otherwise.
void GameManager::restorePlayControls() {
    // Each branch only switches its own controls on; neither switches the other set off.
    if (characterShown()) {
        setJoystick(true);
        show(SprintBtn, true);
    } else {
        setDrivingControls(true);
    }
}

void GameManager::setFollowCamera(bool enabled) {
    if (VehicleCamera* cam = followCamera()) cam->setEnabled(enabled);
}

void GameManager::setResultCamera(bool enabled) {
    if (SuccessCamera* cam = MainCamera ? MainCamera->get<SuccessCamera>() : nullptr) cam->setEnabled(enabled);
}

// Both cameras sit on MainCamera and move the same transform. The follow camera runs in the late
// frame step, so if left enabled it could overwrite the result camera's drift.
void GameManager::showResultCamera() {
    setFollowCamera(false);
    setResultCamera(true);
}

void GameManager::requestBridgeBanner() {
    if (zb::BannerBridge* bridge = AdsObj.get()) bridge->requestBanner();
}

void GameManager::hideBridgeBanner() {
    if (zb::BannerBridge* bridge = AdsObj.get()) bridge->hideBanner();
}

// The component is looked up on each call and is null when the object is unset or lacks it, so
// callers have to test. The two lookups below work the same way.
zb::Minimap* GameManager::minimap() const { return map ? map->get<zb::Minimap>() : nullptr; }

zb::Joystick* GameManager::joystick() const { return JoyStick ? JoyStick->get<zb::Joystick>() : nullptr; }

VehicleCamera* GameManager::followCamera() const { return MainCamera ? MainCamera->get<VehicleCamera>() : nullptr; }

// The animator hangs on the figure's Person, so a Character without one yields null.
zb::Animator* GameManager::characterAnimator() const {
    Person* person = Character ? Character->get<Person>() : nullptr;
    return person ? person->anim.get() : nullptr;
}

// The opacity sits on the same object as the fade image.
zb::PanelOpacity* GameManager::fadeOpacity() const {
    return f_image ? f_image->object().get<zb::PanelOpacity>() : nullptr;
}

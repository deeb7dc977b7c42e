// The timed step sequences of the mission triggers. Every wait is in game time.
#include <string>

#include "levels/GameManager.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/Minimap.hpp"
#include "platform/ui/Image.hpp"
#include "player/Person.hpp"

namespace {
constexpr int kTourLevel = 12;
constexpr int kStopCameraFirstLevel = 8;
constexpr int kSecondView = 2;
// Bus drags: 100 holds it in the parking bay, 5 slows it for a kid stop and 0.05 lets it roll
// again.
constexpr float kHoldDrag = 100;
constexpr float kStopDrag = 5;
constexpr float kRollDrag = 0.05f;
constexpr double kPickSeconds = 1.5;
constexpr int kMudSpots = 4;

bool seatedLevel(int level) { return level == 5 || level == 7; }
bool pullBackLevel(int level) { return level == 3 || level == 6; }
}  // namespace

zb::Coroutine Person::waitcorotuine(ObjectRef zone) {
    co_await zb::seconds(6);
    // GM is read after the wait, not before, since the GameManager may have gone meanwhile. The
    // other sequences read it again after their waits for the same reason.
    GameManager* gm = GM.get();
    if (zb::SceneObject* blink = gm ? gm->parkBlink.get() : nullptr) {
        // With its animator off the marker stops blinking and can stay plain green for the second
        // before it is hidden.
        if (auto* blinking = blink->get<zb::Animator>()) blinking->setEnabled(false);
        if (auto* image = blink->get<zb::Image>()) image->color = {0, 1, 0, 1};
    }
    // onZoneStay already set this drag six seconds earlier; setting it again overrides a change
    // made in between, such as the 0.05 at the end of KidPick.
    setBusDrag(kHoldDrag);
    raiseWin();
    destroy(zone);
    co_await zb::seconds(1);
    if ((gm = GM.get())) show(gm->parkBlink, false);
}

zb::Coroutine Person::carSit() {
    GameManager* gm = GM.get();
    if (!gm) co_return;
    // The minimap is given the bus to follow at once, while the camera change comes a second after
    // the fade is started.
    if (auto* minimap = gm->map ? gm->map->get<zb::Minimap>() : nullptr) minimap->followTarget = bus();
    setJoystick(false);
    gm->ImageFade();
    co_await zb::seconds(1);
    if (!(gm = GM.get())) co_return;
    show(gm->SprintBtn, false);
    gm->carCamChange();
}

// Each stop acts on the kid it showed, even when another stop's sequence runs beside it.
zb::Coroutine Person::KidPick() {
    GameManager* gm = GM.get();
    if (!gm) co_return;
    gm->mapOff();
    show(gm->pauseButton, false);
    show(gm->infoBtn, false);
    setDrivingControls(false);
    show(gm->CutScenePannel, true);
    setBusDrag(kStopDrag);
    // Level 8 switches the view a second before the kid appears, the others half a second after.
    // The whole stop thus lasts 7.5 seconds on level 8 and 6.5 elsewhere.
    if (gm->Level == kStopCameraFirstLevel) {
        setCameraView(kSecondView);
        co_await zb::seconds(1);
    }
    zb::SceneObject* group = kidGroup();
    // Held as a reference across the waits and not looked up again, because child 0 may be a
    // different kid by then.
    ObjectRef kid = group ? group->child(0) : nullptr;
    show(kid, true);
    co_await zb::seconds(0.5);
    setCameraView(kSecondView);
    co_await zb::seconds(6);
    destroy(kid, 0.2f);
    if (!(gm = GM.get())) co_return;
    // From here the opening steps are undone: panel off, buttons, controls and map back, drag low
    // and view 0.
    show(gm->CutScenePannel, false);
    show(gm->pauseButton, true);
    show(gm->infoBtn, true);
    setDrivingControls(true);
    show(gm->map, true);
    setBusDrag(kRollDrag);
    setCameraView(0);
}

zb::Coroutine Person::bagPick(ObjectRef zone) {
    setCharacterWalking(true);
    // Runs before the zone is destroyed, since the next goal is looked up as child 1, behind the
    // one reached.
    advanceGoalChain();
    co_await zb::seconds(kPickSeconds);
    if (GameManager* gm = GM.get()) show(gm->Bag, true);
    destroy(zone);
    setCharacterFlag("pick", false);
    setJoystick(true);
}

zb::Coroutine Person::bookPick(ObjectRef zone) {
    GameManager* gm = GM.get();
    if (gm) show(gm->SprintBtn, false);
    setCharacterWalking(true);
    advanceGoalChain();
    co_await zb::seconds(kPickSeconds);
    destroy(zone);
    // Level 6 shows the Bucket, any other level the book. The gm read here also serves the sprint
    // button below.
    if ((gm = GM.get())) show(gm->Level == 6 ? gm->Bucket : gm->book, true);
    setCharacterFlag("pick", false);
    setJoystick(true);
    if (gm) show(gm->SprintBtn, true);
}

// "BMud1" to "BMud4" name the dirt patch; the fourth one ends the level. A zone of any other
// name hands the stick back, which the dispatch took.
zb::Coroutine Person::BusClean(ObjectRef zone) {
    int spot = 0;
    // "BMud3" gives spot 3; an empty zone reference or another name leaves 0.
    for (int n = 1; n <= kMudSpots; ++n)
        if (zone && zone->name() == "BMud" + std::to_string(n)) spot = n;
    if (spot == 0) {
        setJoystick(true);
        co_return;
    }
    GameManager* gm = GM.get();
    if (gm) show(gm->SprintBtn, false);
    setCharacterWalking(true);
    const bool last = spot == kMudSpots;
    if (!last) advanceGoalChain();
    co_await zb::seconds(kPickSeconds);
    destroy(zone);
    if (!(gm = GM.get())) co_return;
    // Spots count from 1, so "BMud2" removes mud[1]; a list too short for the spot is left alone.
    if (spot <= static_cast<int>(gm->mud.size())) destroy(gm->mud[spot - 1]);
    // The last patch returns with the stick still off and "pick" still set, as the level ends
    // here.
    if (last) {
        pullCameraBack(3);
        show(gm->CutScenePannel, true);
        raiseWin();
        co_return;
    }
    setCharacterFlag("pick", false);
    setJoystick(true);
    show(gm->SprintBtn, true);
}

zb::Coroutine Person::detect() {
    pullCameraBack(1);
    co_await zb::seconds(0.1);
    raiseDamage();
}

// Levels 12, then 5 and 7, then all: each block runs only for its levels.
zb::Coroutine Person::LevelUp() {
    GameManager* gm = GM.get();
    if (!gm) co_return;
    // The level is copied once, so every block below judges by the same number even if it changes
    // during a wait.
    const int level = gm->Level;
    zb::SceneObject* chain = goalChain();
    ObjectRef seat = chain ? chain->child(1) : nullptr;
    if (level == kTourLevel) {
        show(gm->tobecontinue, true);
        co_await zb::seconds(2);
        raiseWin();
    }
    if (seatedLevel(level)) {
        if (!(gm = GM.get())) co_return;
        gm->ImageFade();
        pullCameraBack(1);
        hideOnFootButtons();
        gm->mapOff();
        co_await zb::seconds(1);
        if (zb::SceneObject* s = seat.get()) copyPose(character(), *s);
        setCharacterFlag("sit", true);
        co_await zb::seconds(2);
        raiseWin();
    }
    if (pullBackLevel(level)) pullCameraBack(3);
    // This tail follows the special blocks too: level 12 raises the win after 2 and 4 seconds,
    // levels 5 and 7 after 3 and 5, the rest once after 2.
    co_await zb::seconds(2);
    raiseWin();
}

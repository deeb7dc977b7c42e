/*
 * Runs the cut-scenes as timed coroutines, started by name through the registered operations. Each
 * hides the map, shows its props or camera view, waits, then puts the play view back and calls the
 * director's Instructions; the second and third also call StartLevel. The fifth does not restore
 * anything but its own props: it ends by starting the second. All of them share the state held by
 * GM, which has to be set before any of them starts.
 */
#include "cameras/AllCutScens.hpp"

#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"

using zb::seconds;

namespace {
const zb::Operations::Register<AllCutScens> kOps{"AllCutScens",
                                                 {{"CutScene1", &AllCutScens::CutScene1},
                                                  {"CutScene2", &AllCutScens::CutScene2},
                                                  {"CutScene3", &AllCutScens::CutScene3},
                                                  {"CutScene4", &AllCutScens::CutScene4},
                                                  {"CutScene5", &AllCutScens::CutScene5}}};

// A missing prop group must not stall the hand-back to the level director.
void show(const zb::Ref<zb::SceneObject>& object, bool shown) {
    if (zb::SceneObject* o = object.get()) o->setShown(shown);
}

// Does nothing when the holder is null or has no Animator, so callers can pass a child lookup
// straight in.
void setAnimatorFlag(zb::SceneObject* holder, const char* flag, bool value) {
    if (!holder) return;
    if (auto* animator = holder->get<zb::Animator>()) animator->setBool(flag, value);
}

void setCameraSwitch(GameManager& gm, int view) {
    if (auto* camera = gm.MainCamera->get<VehicleCamera>()) camera->Switch = view;
}
}  // namespace

void AllCutScens::CutScene1() { startSequence(cutscne1()); }
void AllCutScens::CutScene2() { startSequence(cutscne2()); }
void AllCutScens::CutScene3() { startSequence(cutscne3()); }
void AllCutScens::CutScene4() { startSequence(cutscne4()); }
void AllCutScens::CutScene5() { startSequence(cutscne5()); }

// Counted from the start: panel and props at 0.5 s, tutorial objects off at 1.5 s, main camera off
// at 3.5 s, fade at 7.5 s, play view back at 8.5 s.
zb::Coroutine AllCutScens::cutscne1() {
    show(GM->Character, false);
    GM->mapOff();
    co_await seconds(0.5);
    show(GM->CutScenePannel, true);
    show(Cutscne1objs, true);
    co_await seconds(1);
    show(tutorialObjects, false);
    co_await seconds(2);
    show(GM->MainCamera, false);  // the group's own camera renders now
    co_await seconds(4);
    GM->ImageFade();
    co_await seconds(1);
    show(GM->CutScenePannel, false);
    show(GM->Character, true);
    show(GM->MainCamera, true);
    show(Cutscne1objs, false);
    GM->Instructions();
}

zb::Coroutine AllCutScens::cutscne2() {
    GM->mapOff();
    show(GM->CutScenePannel, true);
    show(GM->Character, false);
    show(Cutscene2objs, true);
    co_await seconds(3);
    GM->ImageFade();
    co_await seconds(0.5);
    show(GM->CutScenePannel, false);
    show(Cutscene2objs, false);
    show(GM->Character, true);
    GM->Instructions();
    GM->StartLevel();
}

zb::Coroutine AllCutScens::cutscne3() {
    show(GM->Character, false);
    GM->mapOff();
    show(Cutscene3objs, true);
    show(GM->CutScenePannel, true);
    show(GM->DialogueBox, true);
    GM->DialogueText->text = "Hurry Up Pellam What are you doing";
    co_await seconds(4);
    GM->DialogueText->text = "You are getting late for the school";
    co_await seconds(4);
    GM->DialogueText->text = "Ok Mom Getting up now";
    // The group is looked up again after the waits, since it may be gone by now; the dialogue and
    // the hand-back go on without it.
    if (zb::SceneObject* group = Cutscene3objs.get()) {
        setAnimatorFlag(group->child(2), "up", true);
        setAnimatorFlag(group->child(0), "talk", false);
    }
    co_await seconds(4);
    show(GM->DialogueBox, false);
    co_await seconds(1);
    show(Cutscene3objs, false);
    show(GM->Character, true);
    show(GM->CutScenePannel, false);
    GM->Instructions();
    GM->StartLevel();
}

zb::Coroutine AllCutScens::cutscne4() {
    GM->mapOff();
    GM->vehicleControlsCanvas->object().setShown(false);
    co_await seconds(2);
    // Switch 2 selects the second fixed view, cameraSwitchView[1]; the 0 set four seconds later
    // goes back to following.
    setCameraSwitch(*GM, 2);
    co_await seconds(1);
    show(GM->CutScenePannel, true);
    co_await seconds(3);
    setCameraSwitch(*GM, 0);
    show(GM->CutScenePannel, false);
    GM->Instructions();
    co_await seconds(2);
    GM->vehicleControlsCanvas->object().setShown(true);
    // The object's shown state and the canvas's enabled state are set separately, so the controls
    // appear even if the canvas itself was disabled.
    GM->vehicleControlsCanvas->setEnabled(true);
}

zb::Coroutine AllCutScens::cutscne5() {
    GM->mapOff();
    show(GM->CutScenePannel, true);
    show(GM->Character, false);
    show(Cutscnen4objs, true);
    co_await seconds(0.5);
    // A destroyed child leaves at the end of the frame, so each step finds the next one at 1.
    for (double pause : {2.0, 2.0, 3.0}) {
        // With children A, B, C, D, E this removes B at 0.5 s, C at 2.5 s and D at 4.5 s, leaving
        // A and E. Destroying two in one frame would pick the same child twice.
        destroySecondChild(Cutscnen4objs);
        co_await seconds(pause);
    }
    GM->ImageFade();
    co_await seconds(1);
    show(Cutscnen4objs, false);
    // The panel is still up and the character still hidden here; the second scene restores both
    // and starts the level, about 3.5 s later.
    startSequence(cutscne2());
}

void AllCutScens::destroySecondChild(const zb::Ref<zb::SceneObject>& group) {
    // An unset group or one with fewer than two children is left as it is.
    zb::SceneObject* g = group.get();
    if (zb::SceneObject* second = g ? g->child(1) : nullptr) world().destroy(*second);
}

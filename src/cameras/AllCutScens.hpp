#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/SceneObject.hpp"

class GameManager;

// Plays the five opening cut-scenes of the play scene and hands control back to the level director.
class AllCutScens : public zb::Behaviour {
public:
    zb::Ref<GameManager> GM;
    zb::Ref<zb::SceneObject> Cutscne1objs;
    zb::Ref<zb::SceneObject> Cutscene2objs;
    zb::Ref<zb::SceneObject> Cutscene3objs;
    zb::Ref<zb::SceneObject> Cutscnen4objs;
    zb::Ref<zb::SceneObject> tutorialObjects;

    void CutScene1();
    void CutScene2();
    void CutScene3();
    void CutScene4();
    void CutScene5();

    zb::Coroutine cutscne1();
    zb::Coroutine cutscne2();
    zb::Coroutine cutscne3();
    zb::Coroutine cutscne4();
    zb::Coroutine cutscne5();

private:
    void destroySecondChild(const zb::Ref<zb::SceneObject>& group);
};

#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/SceneObject.hpp"

// A self-contained three-panel level chooser: start panel, level panel with ten numbered
// buttons, loading panel. The tapped number is kept under "LevelKey".
class StartGameManager : public zb::Behaviour {
public:
    zb::Ref<zb::SceneObject> startGameCanvas, selectLevelCanvas, loadingGameCanvas;
    int Level = 0;

    void onStart() override;
    void startGame();
    void selectLevel();
    void loadingGame();
    void LevelOne();
    void LevelTwo();
    void LevelThree();
    void LevelFour();
    void LevelFive();
    void LevelSix();
    void LevelSeven();
    void LevelEight();
    void LevelNine();
    void LevelTen();

private:
    void choose(int number);
};

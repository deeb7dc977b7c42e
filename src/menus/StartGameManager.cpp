/*
 * Moves the player through the panels by showing one and hiding another. The registered operations
 * are the way in: startGame opens the level panel, and the ten numbered methods go through choose,
 * which stores the number before loadingGame swaps the panels. No scene is loaded here; what
 * leaves this class is the number in the preferences.
 */
#include "menus/StartGameManager.hpp"

#include "menus/SavedKeys.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"

namespace {
using SGM = StartGameManager;
// The strings are the operations' names, kept apart from the C++ names, so a method can be renamed
// without touching its string.
const zb::Operations::Register<SGM> kOps{"StartGameManager",
                                         {{"startGame", &SGM::startGame},
                                          {"selectLevel", &SGM::selectLevel},
                                          {"loadingGame", &SGM::loadingGame},
                                          {"LevelOne", &SGM::LevelOne},
                                          {"LevelTwo", &SGM::LevelTwo},
                                          {"LevelThree", &SGM::LevelThree},
                                          {"LevelFour", &SGM::LevelFour},
                                          {"LevelFive", &SGM::LevelFive},
                                          {"LevelSix", &SGM::LevelSix},
                                          {"LevelSeven", &SGM::LevelSeven},
                                          {"LevelEight", &SGM::LevelEight},
                                          {"LevelNine", &SGM::LevelNine},
                                          {"LevelTen", &SGM::LevelTen}}};

// A panel reference that is not set is skipped, so the callers need no check of their own.
void show(const zb::Ref<zb::SceneObject>& panel, bool shown) {
    if (zb::SceneObject* p = panel.get()) p->setShown(shown);
}
}  // namespace

void StartGameManager::onStart() {
    show(startGameCanvas, true);
    show(selectLevelCanvas, false);
}

void StartGameManager::startGame() {
    show(startGameCanvas, false);
    show(selectLevelCanvas, true);
}

// Goes to the loading panel without storing a number, so LevelKey keeps whatever it held before.
void StartGameManager::selectLevel() { loadingGame(); }

void StartGameManager::loadingGame() {
    show(selectLevelCanvas, false);
    show(loadingGameCanvas, true);
}

// Numbers start at 1 and are not range-checked; the callers here pass 1 to 10. LevelSix, for
// example, leaves 6 both in Level and under LevelKey.
void StartGameManager::choose(int number) {
    Level = number;
    world().prefs().setInt(SavedKeys::LevelKey, number);
    loadingGame();
}

void StartGameManager::LevelOne() { choose(1); }
void StartGameManager::LevelTwo() { choose(2); }
void StartGameManager::LevelThree() { choose(3); }
void StartGameManager::LevelFour() { choose(4); }
void StartGameManager::LevelFive() { choose(5); }
void StartGameManager::LevelSix() { choose(6); }
void StartGameManager::LevelSeven() { choose(7); }
void StartGameManager::LevelEight() { choose(8); }
void StartGameManager::LevelNine() { choose(9); }
void StartGameManager::LevelTen() { choose(10); }

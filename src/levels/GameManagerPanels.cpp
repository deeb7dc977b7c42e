/*
 * Answers the buttons of the pause, result, skip and rating panels and moves between scenes.
 * Panels that stop play set the time scale to 0, so the handlers that return to play set it back
 * to 1. Leaving a won level goes through saveProgress before the next scene is loaded, because
 * that scene works from the saved level.
 */
#include "ads/Allads.hpp"
#include "ads/ids.hpp"
#include "levels/GameManager.hpp"
#include "menus/CLProgress.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/core/World.hpp"

namespace {
constexpr const char* kPlayScene = "MainScene";
constexpr const char* kMenuScene = "MainMenu";
constexpr const char* kLoadingScene = "Loading";
constexpr const char* kStorePage = "market://details?id=";
constexpr float kClickVolume = 0.7f;
// Level counts from 1, so this is the same level as index 11 on the level map.
constexpr int kLastLevel = 12;
constexpr double kRatePromptDelay = 6;
}  // namespace

void GameManager::ButtonClick() {
    if (zb::SoundSource* source = object().get<zb::SoundSource>()) source->playOnce(click, kClickVolume);
}

void GameManager::pauseMenu() {
    ButtonClick();
    world().setTimeScale(0);
    show(infoBtn, false);
    show(SprintBtn, false);
    setJoystick(false);
    show(pauseImage, true);
    show(pauseButton, false);
    setDrivingControls(false);
    show(map, false);
    show(timerBackImage, false);
    requestBridgeBanner();
}

// Left in play, the level pauses as the pause button would; on a card or a panel nothing changes.
void GameManager::onSentToBackground() {
    // The pause button doubles as the sign of being in play: pausing, winning, running out of time
    // and the damage sequence all hide it.
    if (pauseButton && pauseButton->shown()) pauseMenu();
}

// Under the tutorial the play interface stays away: play begins only with the instruction card.
void GameManager::resumeGame() {
    ButtonClick();
    if (TutorialPanel && TutorialPanel->shown()) {
        world().setTimeScale(1);
        show(pauseImage, false);
        hideBridgeBanner();
        return;
    }
    restorePlayControls();
    show(infoBtn, true);
    world().setTimeScale(1);
    show(pauseImage, false);
    show(pauseButton, true);
    show(map, true);
    show(timerBackImage, true);
    hideBridgeBanner();
}

void GameManager::restart() {
    ButtonClick();
    world().scenes().load(kPlayScene);
    // Restart can be reached from a frozen panel, and the new attempt would stand still at scale
    // 0.
    world().setTimeScale(1);
    hideBridgeBanner();
    callFacade(&Allads::FbIntAd);
}

void GameManager::Home() {
    ButtonClick();
    world().scenes().load(kMenuScene);
    hideBridgeBanner();
    callFacade(&Allads::AdmobBannerHide);
}

void GameManager::nextLevel() {
    ButtonClick();
    // Starting from 1 rather than 0 leaves one plain fail panel before the skip is offered.
    failCounter = 1;
    saveProgress();
    if (Level == kLastLevel) {
        world().scenes().load(kMenuScene);
        callFacade(&Allads::AdmobBannerHide);
    } else {
        world().scenes().load(kLoadingScene);
    }
    hideBridgeBanner();
}

void GameManager::HomeSuccess() {
    saveProgress();
    world().scenes().load(kMenuScene);
    hideBridgeBanner();
    callFacade(&Allads::AdmobBannerHide);
}

// The level after a won one; nothing after the last level, nor for a level this scene lacks.
void GameManager::saveProgress() {
    if (!levelKnown() || Level >= kLastLevel) return;
    // updateLevel adds one to what it gets and stores a 0-based level. Winning level 3 passes 2
    // and stores 3, which is the fourth level.
    if (CLProgress* progress = object().get<CLProgress>()) progress->updateLevel(SavedKeys::Quest, Level - 1);
}

// Time-over offers its skip on SkipLevel and damage on skipLevel2, so the one on screen tells
// which fail panel to go back to.
void GameManager::NoSkip() {
    ButtonClick();
    if (SkipLevel && SkipLevel->shown()) {
        show(SkipLevel, false);
        show(timesupBackground, true);
    } else {
        show(skipLevel2, false);
        show(carDamageBackground, true);
    }
}

void GameManager::watchVideo() {
    hideBridgeBanner();
    // Records that a skip is waiting before the video is asked for, so the request is already
    // stored when the video ends.
    world().prefs().setInt(SavedKeys::SkipLevel, 1);
    callFacade(&Allads::ShowRewardedVideo);
}

void GameManager::rateUs() {
    ButtonClick();
    world().system().openUrl(kStorePage + ids::PACKAGE_NAME);
    show(rateUsPopup, false);
    world().setTimeScale(1);
    hideBridgeBanner();
}

void GameManager::noRate() {
    ButtonClick();
    show(rateUsPopup, false);
    world().setTimeScale(1);
}

// Freezes the game under the prompt; rateUs and noRate both close it and set time running again.
zb::Coroutine GameManager::ratelevelthree() {
    co_await zb::seconds(kRatePromptDelay);
    show(rateUsPopup, true);
    world().setTimeScale(0);
}

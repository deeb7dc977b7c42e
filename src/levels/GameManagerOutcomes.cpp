/*
 * Runs a level attempt frame by frame and settles how it ends. onFrame turns the raised win and
 * damage flags and the falling timer into one of three outcomes, whose take method hides the play
 * interface, switches cameras and starts a timed sequence. That sequence shows the result panel,
 * updates coins or the fail counter, freezes game time and sends the analytics event. The two
 * failure paths share failCounter, which decides when a level skip is offered instead of the plain
 * fail panel.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/Allads.hpp"
#include "levels/GameManager.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"

namespace {
constexpr int kWinPay = 500;
// The display rounds 0.5 to the even second 0, so time runs out just as the text turns to 00:00.
constexpr float kTimeOverAt = 0.5f;
constexpr float kTimeOverRestart = 1;
constexpr float kSlowMotion = 0.5f;
constexpr double kCelebrationSeconds = 6;
constexpr double kWinPanelSeconds = 1;
constexpr double kInterstitialDelay = 1.5;
constexpr int kSkipOfferAfter = 2;
constexpr const char* kLevelFailed = "Level Failed";

// nearbyint follows the default rounding mode: halfway values go to the even second.
long shownSecond(float seconds) { return std::max(0L, static_cast<long>(std::nearbyint(static_cast<double>(seconds)))); }
}  // namespace

void GameManager::onFrame() {
    zb::Input& input = world().input();
    if (input.held(zb::Key::Escape)) pauseMenu();
    if (win && playerWin) win = false;  // one win per attempt, however often it is raised
    // A win is looked at before damage, so a frame that has both raised takes the win.
    if (win) takeWin();
    else if (damage) takeDamage();
    // Raised after the check above, so it is taken on the next frame; until then the !win test
    // below holds back a time-over.
    if (input.held(zb::Key::B)) win = true;
    if (timer > 0 && !stopTime) timer -= world().time().deltaTime;
    if (zb::Text* text = timeLeft.get(); text && text->text != countdown()) text->text = countdown();
    if (!win && !timerOver && timer <= kTimeOverAt) takeTimeOver();
}

// The text is formatted again only when the rounded second changes; frames within the same second
// get the cached string.
const std::string& GameManager::countdown() {
    if (long second = shownSecond(timer); second != countdownSecond_) {
        countdownSecond_ = second;
        countdown_ = countdownText(timer);
    }
    return countdown_;
}

std::string GameManager::countdownText(float seconds) {
    // Rounding comes before the split, so 59.7 gives 60 and reads 01:00, never 00:60.
    const long whole = shownSecond(seconds);
    char text[48];  // room for the widest long, so the text is never cut
    std::snprintf(text, sizeof text, "0%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void GameManager::takeWin() {
    playerWin = true;
    startWinInterstitial();
    // Freezes the countdown in onFrame, so the timer no longer falls while the win sequence runs.
    stopTime = true;
    show(infoBtn, false);
    setJoystick(false);
    show(map, false);
    showResultCamera();
    show(pauseButton, false);
    show(SprintBtn, false);
    show(timerBackImage, false);
    setDrivingControls(false);
    show(map, false);
    startSequence(wait());
    win = false;
}

void GameManager::takeDamage() {
    show(infoBtn, false);
    show(SprintBtn, false);
    setFollowCamera(false);
    setJoystick(false);
    show(map, false);
    if (zb::Animator* anim = characterAnimator()) {
        anim->setBool("walk", false);
        anim->setBool("run", false);
        anim->setBool("idle", true);
    }
    setResultCamera(true);
    startSequence(damageWait());
    // Lowered here so that the next frame does not start a second damage sequence for the same
    // hit.
    damage = false;
}

// Once per attempt: the countdown keeps running after it, and one failure is one fail panel.
void GameManager::takeTimeOver() {
    timerOver = true;
    // The timer is lifted above the threshold and falls past it again; timerOver is what keeps
    // that from counting as a second failure.
    timer = kTimeOverRestart;
    world().log().write(std::to_string(Level) + "is not win");
    showResultCamera();
    carloose = true;
    show(timeUpImage, true);
    startSequence(timeroverwait());
    // Half speed lasts until FailCount, at the end of timeroverwait, sets the scale to 0.
    world().setTimeScale(kSlowMotion);
    show(pauseButton, false);
    show(timerBackImage, false);
    setDrivingControls(false);
    show(SprintBtn, false);
    requestBridgeBanner();
}

// Adds through addCoins, which stops at the integer limits, and mirrors the balance in
// ScorePoints, the value wait() saves.
void GameManager::UpdateScore(int scr) {
    TotalScore = addCoins(TotalScore, scr);
    ScorePoints = TotalScore;
}

void GameManager::ShowScore() {}

// Below two counted failures the plain panel is shown and the count rises; from two on the skip
// offer replaces it. Starting at 1, the first failure shows the panel and the second offers the
// skip.
void GameManager::FailCount() {
    if (failCounter < kSkipOfferAfter) {
        show(timesupBackground, true);
        ++failCounter;
    } else {
        show(SkipLevel, true);
    }
    world().setTimeScale(0);
}

// The level number is joined on without a space: level 3 sends "Level Success3".
void GameManager::sendLevelEvent(const char* event) { world().analytics().send(event + std::to_string(Level)); }

zb::Coroutine GameManager::wait() {
    win = false;
    startSequence(MapOff());
    co_await zb::seconds(kCelebrationSeconds);
    show(CutScenePannel, false);
    show(parkBlink, false);
    UpdateScore(kWinPay);
    // Must follow UpdateScore, or the balance saved would lack this win's coins.
    world().prefs().setInt(SavedKeys::TotalScore, ScorePoints);
    show(winGameImage, true);
    co_await zb::seconds(kWinPanelSeconds);
    world().setTimeScale(0);
    if (Level == 6) world().prefs().setInt(SavedKeys::Car2, 1);
    if (Level == 3) world().prefs().setInt(SavedKeys::Car1, 1);
    sendLevelEvent("Level Success");
    requestBridgeBanner();
}

zb::Coroutine GameManager::damageWait() {
    show(youLoose, true);
    show(CutScenePannel, false);
    show(pauseButton, false);
    show(infoBtn, false);
    show(timerBackImage, false);
    co_await zb::seconds(1);
    if (zb::Animator* anim = characterAnimator()) {
        anim->setBool("idle", false);
        anim->setBool("cry", true);
    }
    co_await zb::seconds(3);
    // For whole numbers this is the same limit as in FailCount, and both raise the same counter,
    // so time-overs and crashes add up towards the skip offer.
    if (failCounter > 1) {
        show(skipLevel2, true);
    } else {
        show(carDamageBackground, true);
        ++failCounter;
    }
    damage = false;
    world().setTimeScale(0);
    sendLevelEvent(kLevelFailed);
    requestBridgeBanner();
}

zb::Coroutine GameManager::timeroverwait() {
    co_await zb::seconds(2);
    setDrivingControls(false);
    show(CutScenePannel, false);
    FailCount();
    sendLevelEvent(kLevelFailed);
}

// Levels rotate through five sequences, so 1, 6 and 11 share one; level 12 falls to the default
// and starts none.
void GameManager::startWinInterstitial() {
    switch (Level) {
        case 1: case 6: case 11: startSequence(Add1()); break;
        case 2: case 7: startSequence(Add2()); break;
        case 3: case 8: startSequence(Add3()); break;
        case 4: case 9: startSequence(Add4()); break;
        case 5: case 10: startSequence(Add5()); break;
        default: break;
    }
}

// These are plain functions that hand on the coroutine made by winInterstitial; they differ only
// in the facade call they pass.
zb::Coroutine GameManager::Add1() { return winInterstitial(&Allads::VideoNetworkIntAd); }
zb::Coroutine GameManager::Add2() { return winInterstitial(&Allads::AdmobInt); }
zb::Coroutine GameManager::Add3() { return winInterstitial(&Allads::FbIntAd); }
zb::Coroutine GameManager::Add4() { return winInterstitial(&Allads::VideoNetworkIntAd); }
zb::Coroutine GameManager::Add5() { return winInterstitial(&Allads::FbIntAd); }

zb::Coroutine GameManager::winInterstitial(FacadeCall call) {
    co_await zb::seconds(kInterstitialDelay);
    callFacade(call);
}

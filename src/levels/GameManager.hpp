/*
 * Gathers the play scene's references, outcome flags and step sequences in one director that
 * cameras and scene buttons can reach. Set-up fixes Level and the countdown; the card, tutorial
 * and pause methods then switch panels, controls and the time scale around them. Steps that need
 * waiting are coroutines, which plain methods hand to startSequence. References may be empty, and
 * the private helpers absorb that.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/audio/SoundClip.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/packages/BannerBridge.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

// Names are enough here, because the header only uses these types through references, pointers and
// member pointers. A source file that calls into them includes their headers.
class Allads;
class AllCutScens;
class VehicleCamera;
namespace zb {
class Animator;
class Joystick;
class Minimap;
class PanelOpacity;
}

// The level director of the play scene: turns "MainScene" into the chosen level, runs its
// countdown, turns the mission flags into outcomes and serves the level's panels.
class GameManager : public zb::Behaviour {
public:
    using ObjectRef = zb::Ref<zb::SceneObject>;

    zb::Ref<zb::BannerBridge> AdsObj;
    std::vector<ObjectRef> mud;
    ObjectRef Bucket;
    ObjectRef book;
    ObjectRef parkBlink;
    ObjectRef Bag;
    ObjectRef DialogueBox;
    zb::Ref<zb::Text> DialogueText;
    ObjectRef CutScenePannel;
    ObjectRef tobecontinue;
    // Markers for the bus, not ordered by level: levels 2, 8 and 10 use index 0, level 3 uses 1,
    // level 11 uses 2 and level 12 uses 3.
    std::vector<ObjectRef> busPos;
    // In levels 2, 6, 8, 10 and 12 the set-up copies this reference into Character.
    ObjectRef Driver;
    ObjectRef SprintBtn;
    zb::Ref<AllCutScens> cutscneObject;
    ObjectRef timeUpImage;
    // Carries both VehicleCamera and SuccessCamera; only one of them should drive it at a time.
    ObjectRef MainCamera;
    ObjectRef washBtn;
    bool win = false;
    ObjectRef youLoose;
    zb::Ref<zb::Canvas> vehicleControlsCanvas;
    // Indexed by Level - 1. It may be shorter than kLevelCount, so check levelKnown before
    // indexing.
    std::vector<ObjectRef> levels;
    // Entry 0 is the bus that level set-up places and the vehicle view follows.
    std::vector<ObjectRef> playerCar;
    ObjectRef info;
    // Counts from 1 and stays 0 until onStart has read the saved quest. It can also hold a number
    // with no level behind it.
    int Level = 0;
    ObjectRef timerBackImage;
    ObjectRef pauseImage;
    ObjectRef winGameImage;
    zb::Ref<zb::Text> timeLeft;
    // Set by the level's set-up and set again by startOk when play begins.
    float timer = 3;
    ObjectRef carDamageBackground;
    ObjectRef timesupBackground;
    float winPauseTime = 2;
    bool levelUp = false;
    ObjectRef rateUsPopup;
    bool damage = false;
    ObjectRef instructionOne;
    zb::Ref<zb::Text> instructionText;
    bool carloose = false;
    bool stopTime = false;
    bool playerWin = false;
    // Loaded from the saved preferences at each scene start.
    static int TotalScore;
    int SuccessScore = 500;
    int ScorePoints = 0;
    static int failCounter;
    ObjectRef SkipLevel;
    bool timerOver = false;
    // Indexed by Level - 1 when a figure is put at its start.
    std::vector<ObjectRef> LevelPositions;
    ObjectRef pauseButton;
    ObjectRef TutorialPanel;
    ObjectRef Tutorialtxt1, Tutorialtxt2, Tutorialtxt3, Tutorialtxt4, Tutorialtxt5;
    // Its object carries the Minimap component, so hiding the map hides that too.
    ObjectRef map;
    zb::Ref<zb::Text> resumeCounter;
    ObjectRef skipLevel2;
    zb::SoundClip click;
    int j = 0;
    static bool tutorialSeen;
    ObjectRef tutorialBtn, tutorialbtn2;
    ObjectRef infoBtn;
    // The figure being steered: the walker at first, the driver once a driver level is set up.
    // Whether it is shown decides between on-foot and driving controls.
    ObjectRef Character;
    ObjectRef JoyStick;
    std::vector<ObjectRef> CarPositions;
    ObjectRef house;
    ObjectRef houseInside;
    ObjectRef School;
    // Its object also carries the PanelOpacity that the fade changes.
    zb::Ref<zb::Image> f_image;
    ObjectRef InfoInstruction;
    zb::Ref<zb::Text> InfoText;

    // Moments.
    void onStart() override;
    void onFrame() override;
    void onSentToBackground() override;

    // Level set-up.
    void StartLevel();

    // Clock, win and fail.
    void UpdateScore(int scr);
    void ShowScore();
    void FailCount();

    // Pause, resume and exits.
    void ButtonClick();
    void pauseMenu();
    void resumeGame();
    void restart();
    void Home();
    void nextLevel();
    void HomeSuccess();
    void NoSkip();
    void watchVideo();
    void rateUs();
    void noRate();

    // Tutorial, instructions and HUD.
    void Tutorial();
    void tutorialEnd();
    // Starts the sequence instructions(), whose name differs only in its first letter; mapOff and
    // MapOff are paired the same way.
    void Instructions();
    void startOk();
    void Info();
    void InfoOk();
    void ImageFade();
    void mapOff();
    void carCamChange();
    void HouseOff();
    void HouseOn();
    void HouseInsideOff();
    void HouseInsideOn();
    void SchoolOff();
    void SchoolOn();
    void startButton();
    void guiOff();

    // The countdown text: "0M:SS" of the remaining time rounded half to even.
    static std::string countdownText(float seconds);

    // Timed step sequences.
    zb::Coroutine wait();
    zb::Coroutine damageWait();
    zb::Coroutine timeroverwait();
    zb::Coroutine Add1();
    zb::Coroutine Add2();
    zb::Coroutine Add3();
    zb::Coroutine Add4();
    zb::Coroutine Add5();
    zb::Coroutine instructions();
    // The fade-in half of the full-screen fade; it ends by starting ImageUnFade.
    zb::Coroutine CutSceneStarted();
    zb::Coroutine ImageUnFade();
    zb::Coroutine MapOff();
    zb::Coroutine JoyStickOn();
    zb::Coroutine End_T();
    zb::Coroutine maincamOn();
    zb::Coroutine onesec();
    zb::Coroutine ratelevelthree();

private:
    // Leaves timer unchanged when the level is unknown.
    void setTime();

    using CutScene = void (AllCutScens::*)();
    using FacadeCall = void (Allads::*)();

    // The play times and instruction texts have this many entries. Raise it only together with
    // those tables, or levelKnown will let an index run past their ends.
    static constexpr int kLevelCount = 12;

    // Scene start, by concern.
    void resetInterface();
    void setUpLevel();
    void setUpWalkerLevel(float countdown, int marker);
    void setUpDriverLevel(float countdown, CutScene cutScene);
    void setUpVehicleLevel(float countdown, const ObjectRef& marker);
    void setUpCardLevel(float countdown);
    void showBusAt(int marker, bool withRotation);
    void startCutScene(CutScene cutScene);
    bool levelKnown() const;
    void saveProgress();

    // The per-frame outcomes.
    const std::string& countdown();
    void takeWin();
    void takeDamage();
    void takeTimeOver();
    void startWinInterstitial();
    zb::Coroutine winInterstitial(FacadeCall call);
    void sendLevelEvent(const char* event);

    // Shared steps on the play interface; each tolerates a reference the scene did not set.
    static ObjectRef at(const std::vector<ObjectRef>& list, int index);
    // Changes only whether the object is shown. Behaviours are switched separately, through
    // setEnabled.
    static void show(const ObjectRef& target, bool shown);
    static void place(const ObjectRef& target, const ObjectRef& marker, bool withRotation);
    static void callFacade(FacadeCall call);
    bool characterShown() const;
    void setDrivingControls(bool enabled);
    void setJoystick(bool on);
    void restorePlayControls();
    void setFollowCamera(bool enabled);
    void setResultCamera(bool enabled);
    void showResultCamera();
    void requestBridgeBanner();
    void hideBridgeBanner();
    zb::Joystick* joystick() const;
    zb::Minimap* minimap() const;
    VehicleCamera* followCamera() const;
    zb::Animator* characterAnimator() const;
    zb::PanelOpacity* fadeOpacity() const;

    // The countdown's last text and the second it shows, so that it is formatted once a second.
    long countdownSecond_ = -1;
    std::string countdown_;
};

// The play canvas on the 1280 × 720 reference: the HUD, the cut-scene bars and dialogue, the
// instruction and information cards, the tutorial pages, the fade, the pause, result and offer
// panels; then the driving controls and the ad objects. Later siblings draw on top, so every
// panel comes after what it covers and its buttons after its backdrop.
#include <map>

#include "levels/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Operations.hpp"
#include "platform/packages/BannerBridge.hpp"
#include "platform/packages/Joystick.hpp"
#include "platform/packages/Minimap.hpp"
#include "player/AllButtonsFunctions.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonKey.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PanelOpacity.hpp"
#include "platform/ui/Text.hpp"
#include "scenes/MainScene.hpp"
#include "scenes/PromoTiles.hpp"
#include "platform/ui/UiKit.hpp"

namespace mainscene {
namespace {

using zb::uikit::Rect;
using zb::uikit::text;

constexpr Colour kDim{0, 0, 0, 0.6f};
constexpr Colour kCard{0.98f, 0.95f, 0.85f, 1};
constexpr Colour kButton{0.2f, 0.6f, 0.25f, 1};
constexpr Colour kWhite = zb::uikit::kWhite;
constexpr Rect kFull = zb::uikit::kFullScreen;

// An image element, by its object.
SceneObject& picture(SceneObject& parent, const std::string& name, Rect r, Colour colour, const std::string& sprite = "") {
    return zb::uikit::image(parent, name, r, colour, sprite).object();
}

// A picture that takes taps, with its label on top (a label is not a tap target).
SceneObject& pictureButton(SceneObject& parent, const std::string& name, Rect r, Colour colour,
                           const std::string& label) {
    SceneObject& b = picture(parent, name, r, colour, "btn_" + name);
    b.add<zb::Button>();
    text(b, "label", r, label, r.h > 60 ? 32 : 26, kWhite);
    return b;
}

const char* labelOf(const std::string& op) {
    static const std::map<std::string, const char*> labels{
        {"startOk", "OK"},         {"InfoOk", "OK"},           {"resumeGame", "Resume"}, {"restart", "Restart"},
        {"Home", "Home"},          {"nextLevel", "Next Level"}, {"HomeSuccess", "Home"},  {"watchVideo", "Watch Video"},
        {"NoSkip", "No Thanks"},   {"rateUs", "Rate Us"},       {"noRate", "Later"},      {"tutorialEnd", "Let's Go"},
        {"pauseMenu", "II"},       {"Info", "i"},
    };
    auto it = labels.find(op);
    return it == labels.end() ? "" : it->second;
}

// A button named after the level director's operation it runs.
SceneObject& button(SceneObject& parent, GameManager& gm, const std::string& op, Rect r, Colour colour = kButton,
                    const std::string& name = "", const char* label = nullptr) {
    SceneObject& b = pictureButton(parent, name.empty() ? op : name, r, colour, label ? label : labelOf(op));
    b.get<zb::Button>()->addListener(zb::Operations::bind(gm, op));
    return b;
}

// A full-screen dimmed panel with a centred card and a title, hidden until the game shows it;
// promotion tiles of the three shapes sit beside and below the card, clear of its buttons and
// of the rectangle banner at the top left.
SceneObject& panel(SceneObject& canvas, const std::string& name, const std::string& title) {
    SceneObject& p = picture(canvas, name, kFull, kDim);
    picture(p, "card", {390, 130, 500, 460}, kCard, "panel");
    text(p, "title", {410, 150, 460, 60}, title, 40);
    promotiles::tile(p, "promoInterstitial", {20, 330, 350, 197}, AdType::Intersitital);
    promotiles::tile(p, "promoNative", {910, 210, 300, 300}, AdType::Native);
    promotiles::tile(p, "promoBanner", {400, 610, 480, 80}, AdType::Banner);
    p.setShown(false);
    return p;
}

// Two stacked buttons on a panel's card.
void buttons(SceneObject& panel, GameManager& gm, const std::string& first, const std::string& second) {
    button(panel, gm, first, {465, 300, 350, 80});
    button(panel, gm, second, {465, 420, 350, 80}, {0.7f, 0.25f, 0.2f, 1});
}

// A hidden panel offering two of the level director's operations.
SceneObject& choicePanel(SceneObject& canvas, GameManager& gm, const std::string& name, const std::string& title,
                         const std::string& first, const std::string& second) {
    SceneObject& p = panel(canvas, name, title);
    buttons(p, gm, first, second);
    return p;
}

void buildHud(SceneObject& canvas, GameManager& gm, AllButtonsFunctions& buttons) {
    SceneObject& timerBox = picture(canvas, "timerBackImage", {540, 12, 200, 56}, {0.1f, 0.1f, 0.15f, 0.8f});
    gm.timeLeft = text(timerBox, "timeLeft", {540, 12, 200, 56}, "05:00", 36, kWhite);
    gm.timerBackImage = timerBox;

    const Colour hudButton{0.15f, 0.35f, 0.7f, 0.9f};
    SceneObject& pause = button(canvas, gm, "pauseMenu", {1196, 12, 72, 72}, hudButton, "pauseButton");
    gm.pauseButton = pause;
    SceneObject& info = button(canvas, gm, "Info", {1112, 12, 72, 72}, hudButton, "infoBtn");
    gm.infoBtn = info;

    // Top right, under the pause and info buttons: the top left is the rectangle banner's.
    SceneObject& map = picture(canvas, "map", {1048, 96, 220, 220}, {0.1f, 0.2f, 0.1f, 0.7f}, "minimap_frame");
    map.add<zb::Minimap>().followTarget = gm.Character;
    gm.map = map;

    SceneObject& stick = picture(canvas, "JoyStick", {50, 450, 220, 220}, {1, 1, 1, 0.5f}, "joystick");
    auto& joystick = stick.add<zb::Joystick>();
    joystick.bind(*gm.Character);
    joystick.activated = false;
    joystick.moveSpeed = 3;
    picture(stick, "knob", {125, 525, 70, 70}, {1, 1, 1, 0.8f}, "joystick_knob");
    gm.JoyStick = stick;

    // The on-foot action buttons: sprint while held (Shift holds it too), wash at the basin.
    SceneObject& sprint = pictureButton(canvas, "SprintBtn", {1110, 480, 130, 130}, hudButton, "Sprint");
    auto& sprintButton = *sprint.get<zb::Button>();
    sprintButton.addPressListener(zb::Operations::bind(buttons, "Sprint"));
    sprintButton.addReleaseListener(zb::Operations::bind(buttons, "Walk"));
    sprint.add<zb::ButtonKey>(zb::Key::Shift);
    gm.SprintBtn = sprint;
    SceneObject& wash = pictureButton(canvas, "washBtn", {1110, 336, 130, 130}, hudButton, "Wash");
    wash.get<zb::Button>()->addListener(zb::Operations::bind(buttons, "Wash"));
    wash.setShown(false);
    gm.washBtn = wash;
    buttons.WashBtn = wash;

    // The parking indicator blinks through its own animator.
    SceneObject& blink = picture(canvas, "parkBlink", {560, 84, 160, 48}, {1, 0.2f, 0.2f, 1}, "parking");
    blink.add<zb::Animator>().setBool("blink", true);
    text(blink, "line", {560, 84, 160, 48}, "Parking", 30, kWhite);
    blink.setShown(false);
    gm.parkBlink = blink;

    // The opening shows only the minimap; the director brings the rest in at start-OK.
    for (SceneObject* o : {&timerBox, &pause, &info, &sprint}) o->setShown(false);
}

void buildCutSceneOverlays(SceneObject& canvas, GameManager& gm) {
    SceneObject& bars = node(canvas, "CutScenePannel");  // a group: only its bars take taps
    picture(bars, "topBar", {0, 0, 1280, 96}, {0, 0, 0, 1});
    picture(bars, "bottomBar", {0, 624, 1280, 96}, {0, 0, 0, 1});
    bars.setShown(false);
    gm.CutScenePannel = bars;

    // The lines read as subtitles over the bottom bar, leaving the picture to the speakers.
    SceneObject& dialogue = picture(canvas, "DialogueBox", {190, 612, 900, 96}, {1, 1, 1, 0.9f}, "dialogue");
    gm.DialogueText = text(dialogue, "DialogueText", {220, 622, 840, 76}, "", 32);
    dialogue.setShown(false);
    gm.DialogueBox = dialogue;

    SceneObject& later = picture(canvas, "tobecontinue", {340, 250, 600, 200}, {0, 0, 0, 0.85f}, "tobecontinue");
    text(later, "line", {360, 300, 560, 100}, "To be continued...", 48, kWhite);
    later.setShown(false);
    gm.tobecontinue = later;
}

// The moment pictures of a time-over and a crash sit above the cards, clear of their buttons,
// and after them, so that a panel's dimmed backdrop does not dull them.
void buildMomentPictures(SceneObject& canvas, GameManager& gm) {
    SceneObject& timeUp = picture(canvas, "timeUpImage", {390, 20, 500, 100}, {0.9f, 0.4f, 0.1f, 1}, "timeup");
    text(timeUp, "line", {390, 20, 500, 100}, "Time's Up!", 48, kWhite);
    gm.timeUpImage = timeUp;
    SceneObject& lose = picture(canvas, "youLoose", {390, 20, 500, 100}, {0.8f, 0.1f, 0.1f, 1}, "youlose");
    text(lose, "line", {390, 20, 500, 100}, "You Lose!", 48, kWhite);
    gm.youLoose = lose;
    timeUp.setShown(false);
    lose.setShown(false);
}

// `info` is the backdrop of both cards; the information card covers the instruction card
// entirely, so showing `info` again for it never brings the instruction card back to view.
// The cards keep clear of the rectangle banner at the top left.
void buildCards(SceneObject& canvas, GameManager& gm) {
    SceneObject& info = picture(canvas, "info", kFull, kDim);
    const Rect card{320, 150, 640, 420}, words{350, 230, 580, 200}, ok{540, 470, 200, 70};

    SceneObject& instruction = picture(info, "instructionOne", card, kCard, "panel");
    text(instruction, "title", {340, 165, 600, 50}, "Mission", 40);
    gm.instructionText = text(instruction, "instructionText", words, "");
    button(instruction, gm, "startOk", ok);
    gm.instructionOne = instruction;

    SceneObject& about = picture(info, "InfoInstruction", card, kCard, "panel");
    text(about, "title", {340, 165, 600, 50}, "Mission", 40);
    gm.InfoText = text(about, "InfoText", words, "");
    button(about, gm, "InfoOk", ok);
    about.setShown(false);
    gm.InfoInstruction = about;
    instruction.setShown(false);
    info.setShown(false);
    gm.info = info;
}

void buildPanels(SceneObject& canvas, GameManager& gm) {
    SceneObject& pause = panel(canvas, "pauseImage", "Paused");
    button(pause, gm, "resumeGame", {465, 240, 350, 80});
    button(pause, gm, "restart", {465, 350, 350, 80}, {0.2f, 0.4f, 0.7f, 1});
    button(pause, gm, "Home", {465, 460, 350, 80}, {0.7f, 0.25f, 0.2f, 1});
    gm.resumeCounter = text(pause, "resumeCounter", {590, 210, 100, 30}, "", 24);
    gm.pauseImage = pause;

    SceneObject& won = panel(canvas, "winGameImage", "Level Complete");
    text(won, "reward", {410, 220, 460, 50}, "+500 coins", 32);
    buttons(won, gm, "nextLevel", "HomeSuccess");
    gm.winGameImage = won;
    gm.timesupBackground = choicePanel(canvas, gm, "timesupBackground", "Time Over", "restart", "Home");
    gm.carDamageBackground = choicePanel(canvas, gm, "carDamageBackground", "Level Failed", "restart", "Home");
    gm.SkipLevel = choicePanel(canvas, gm, "SkipLevel", "Skip this level?", "watchVideo", "NoSkip");
    gm.skipLevel2 = choicePanel(canvas, gm, "skipLevel2", "Skip this level?", "watchVideo", "NoSkip");
    gm.rateUsPopup = choicePanel(canvas, gm, "rateUsPopup", "Enjoying the ride?", "rateUs", "noRate");
}

// Pages in reading order; each but the last turns to the next with its OK, the last ends the
// tutorial. They sit low on the screen so the bedroom stays in view.
void buildTutorial(SceneObject& canvas, GameManager& gm, AllButtonsFunctions& buttons) {
    SceneObject& tutorial = node(canvas, "TutorialPanel");
    const char* pages[] = {
        "Good morning! This is you.",
        "Move with the joystick at the bottom left.",
        "Hold sprint to run.",
        "Watch the clock at the top: finish before it runs out.",
        "Pause or read your mission with the buttons at the top right.",
    };
    GameManager::ObjectRef* fields[] = {&gm.Tutorialtxt1, &gm.Tutorialtxt2, &gm.Tutorialtxt3, &gm.Tutorialtxt4,
                                        &gm.Tutorialtxt5};
    const Rect card{340, 440, 600, 170}, ok{740, 540, 180, 56};
    for (int i = 0; i < 5; ++i) {
        SceneObject& page = picture(tutorial, "Tutorialtxt" + std::to_string(i + 1), card, kCard, "panel");
        text(page, "line", {360, 455, 560, 80}, pages[i]);
        if (i < 4) {
            SceneObject& next = pictureButton(page, "btnOK", ok, kButton, "Next");
            next.get<zb::Button>()->addListener(zb::Operations::bind(buttons, "btnOK"));
            if (i == 0) gm.tutorialBtn = next;
        } else {
            gm.tutorialbtn2 = button(page, gm, "tutorialEnd", ok);
        }
        page.setShown(i == 0);
        *fields[i] = page;
    }
    gm.TutorialPanel = tutorial;
}

void buildFade(SceneObject& canvas, GameManager& gm) {
    SceneObject& fade = picture(canvas, "f_image", kFull, {0, 0, 0, 1});
    fade.add<zb::PanelOpacity>().alpha = 0;
    fade.setShown(false);
    gm.f_image = *fade.get<zb::Image>();
}

// Pedals and steering of the driving controls; the driving package reads their presses. Their
// canvas is under the play canvas, so a card's dimmed backdrop covers them with the rest.
void buildDrivingControls(zb::World& world, GameManager& gm) {
    SceneObject& controls = zb::uikit::canvas(world, "vehicleControlsCanvas", -1);
    auto& canvas = *controls.get<zb::Canvas>();
    canvas.setEnabled(false);
    struct Pad {
        const char* name;
        Rect r;
        const char* label;
    };
    const Pad pads[] = {{"steerLeft", {40, 560, 130, 130}, "<"}, {"steerRight", {190, 560, 130, 130}, ">"},
                        {"brake", {960, 560, 130, 130}, "Brake"}, {"accelerate", {1110, 540, 130, 150}, "Go"}};
    for (const Pad& p : pads) pictureButton(controls, p.name, p.r, {0.1f, 0.1f, 0.1f, 0.5f}, p.label);
    gm.vehicleControlsCanvas = canvas;
}

// The on-foot buttons' functions, with the running water the wash turns on at the basin.
AllButtonsFunctions& buildButtonFunctions(zb::World& world, GameManager& gm) {
    auto& buttons = world.create("AllButtonsFunctions").add<AllButtonsFunctions>();
    buttons.GM = gm;
    SceneObject& water = world.create("WashWater", world.find("basin"));
    // A stream from under the mirror onto the counter, pooling on its top.
    water.transform().setLocalPosition({0, 0.78f, 0.2f});
    water.add<zb::Shape>(Kind::Cylinder, Vec3{0.08f, 0.55f, 0.08f}, Colour{0.45f, 0.7f, 1, 0.8f});
    shape(water, "splash", Kind::Cylinder, {0, -0.26f, -0.1f}, {0.6f, 0.03f, 0.45f}, {0.55f, 0.8f, 1, 0.7f});
    water.setShown(false);
    buttons.WashWater = water;
    return buttons;
}

}  // namespace

// The tutorial and the fade come before the pause and result panels, so that a pause during
// either leaves the panel's buttons on top.
void buildUi(zb::World& world, GameManager& gm) {
    AllButtonsFunctions& buttons = buildButtonFunctions(world, gm);
    SceneObject& canvas = zb::uikit::canvas(world, "Canvas");
    buildHud(canvas, gm, buttons);
    buildCutSceneOverlays(canvas, gm);
    buildCards(canvas, gm);
    buildTutorial(canvas, gm, buttons);
    buildFade(canvas, gm);
    buildPanels(canvas, gm);
    buildMomentPictures(canvas, gm);
    buildDrivingControls(world, gm);
    world.create("AdsObj").add<zb::BannerBridge>();
}

}  // namespace mainscene

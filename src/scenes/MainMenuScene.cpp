// The menu scene "MainMenu", in the layers a player meets them: the privacy gate over everything
// on a first start, the loading canvas, and the main menu with its daily reward, free coins,
// rating and share. Canvases by draw order: background (-10), free coins (-5), main (0),
// loading (5), gate (10); the ad panels draw over them all.
#include <string>

#include "ads/Allads.hpp"
#include "menus/DailyRewardManage.hpp"
#include "menus/ImageFiller.hpp"
#include "menus/LoadingCanvasMenu.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "menus/SavedKeys.hpp"
#include "menus/TimeReward.hpp"
#include "menus/mainmenu.hpp"
#include "menus/sharetext.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiKit.hpp"
#include "platform/ui/UiRect.hpp"
#include "scenes/PromoTiles.hpp"

namespace {

using zb::Colour;
using zb::SceneObject;
using zb::uikit::Rect;
namespace ui = zb::uikit;

constexpr Colour kWhite = ui::kWhite;
constexpr Colour kInk = ui::kInk;
constexpr Colour kGreen = ui::kGo;
constexpr Colour kOrange = ui::kReward;
constexpr Colour kBlue = ui::kCalm;
constexpr Colour kRed = ui::kStop;
constexpr Colour kNight{0.1f, 0.12f, 0.2f, 1};
constexpr Colour kGold{1, 0.8f, 0.2f, 1};
constexpr Colour kPanel{0.08f, 0.16f, 0.3f, 0.9f};

SceneObject& picture(SceneObject& parent, const std::string& name, Rect r, Colour colour, const std::string& sprite = "") {
    return ui::image(parent, name, r, colour, sprite).object();
}

// Needs a button from the UI kit, with a child named "label" that carries a Text; neither lookup
// is checked before use.
zb::Text& labelOf(SceneObject& button) { return *button.findChild("label")->get<zb::Text>(); }

// A button named after the operation of `target` it runs.
template <class T>
SceneObject& opButton(SceneObject& parent, T& target, const std::string& op, Rect r, Colour colour,
                      const std::string& label) {
    // The one string serves as the object's name and as the operation to bind, so it must be
    // spelled exactly as the target's operation.
    SceneObject& b = ui::button(parent, op, r, colour, label, zb::Operations::bind(target, op));
    // Only buttons higher than 90 get the larger text: PLAY at 110 does, while Accept at exactly
    // 90 keeps the kit's size.
    if (r.h > 90) labelOf(b).fontSize = 44;
    return b;
}

// A sunny morning over the town: sky, sun, hills, the road and the school bus, under the title.
void buildBackground(zb::World& world) {
    SceneObject& bg = ui::canvas(world, "MenuBackground", -10);
    picture(bg, "sky", ui::kFullScreen, {0.45f, 0.76f, 0.96f, 1});
    picture(bg, "skyLow", {0, 300, 1280, 260}, {0.66f, 0.86f, 0.98f, 1});
    picture(bg, "sun", {1100, 300, 120, 120}, {1, 0.9f, 0.45f, 1}, "disc");
    // Both hills are discs stretched to 900 by 300 that run past the screen's sides. The grass
    // from y 540 and the road from 600 are drawn later and hide their lower halves, leaving only
    // the rounded tops.
    picture(bg, "hillBack", {-200, 400, 900, 300}, {0.42f, 0.72f, 0.38f, 1}, "disc");
    picture(bg, "hillFront", {600, 420, 900, 300}, {0.36f, 0.65f, 0.33f, 1}, "disc");
    picture(bg, "grass", {0, 540, 1280, 180}, {0.33f, 0.6f, 0.3f, 1});
    picture(bg, "road", {0, 600, 1280, 120}, {0.24f, 0.25f, 0.28f, 1});
    // Eight dashes of 90 at steps of 165 leave gaps of 75; the last runs from 1175 to 1265, just
    // inside the 1280 width.
    for (int i = 0; i < 8; ++i) picture(bg, "roadLine", {20.0f + i * 165, 654, 90, 10}, {0.95f, 0.9f, 0.6f, 1});
    picture(bg, "bus", {1010, 492, 240, 120}, kWhite, "bus");
    // The shadow is the same word, 4 to the right and 6 down, and must be added before the title
    // to lie behind it.
    ui::text(bg, "titleShadow", {344, 68, 600, 110}, "ZEMBROOK", 96, {0.1f, 0.2f, 0.4f, 0.5f});
    ui::text(bg, "title", {340, 62, 600, 110}, "ZEMBROOK", 96, kWhite);
    ui::text(bg, "tagline", {340, 166, 600, 40}, "School days against the clock", 28, {0.1f, 0.2f, 0.4f, 1});
}

// Reward messages read on the sky under the free-coins box, where the balance they raise is:
// the free coins' own first, the daily reward's below it with the balance beside it.
constexpr Rect kFreeCoinsNews{24, 236, 280, 26};
// The two message rows are 26 high with 2 between them, and the lower one ends at 290, ten above
// the More Games button. The balance ends at x 472, short of PLAY at 490.
constexpr Rect kDailyNews{24, 264, 280, 26}, kDailyBalance{312, 264, 160, 26};
constexpr float kNewsSize = 22;

// The free-coins panel: kept across loads, seen only on the menu.
void buildFreeCoins(zb::World& world) {
    SceneObject& canvas = ui::canvas(world, "TimeReward", -5);
    picture(canvas, "box", {24, 64, 280, 168}, kPanel, "panel");
    picture(canvas, "coinIcon", {40, 76, 52, 52}, kWhite, "coin");
    auto& reward = canvas.add<TimeReward>();
    reward.timeInMinutes = 10;
    reward.rewardCoins = 50;
    auto& balance = ui::text(canvas, "score", {100, 76, 190, 52}, "0", 40, kGold);
    balance.align = zb::Text::Align::Left;
    reward.score = balance;
    ui::text(canvas, "freeTitle", {36, 132, 256, 26}, "Free coins in", 22, kWhite);
    SceneObject& claim =
        ui::button(canvas, "claimButtom", {40, 160, 248, 48}, kGreen, "", zb::Operations::bind(reward, "ClaimReward"));
    // The button starts dead, so no tap can claim coins until TimeReward enables it. TimeReward
    // also gets the button's label as its display text, which is why the label is created empty.
    claim.get<zb::Button>()->interactable = false;
    reward.claimButtom = claim.get<zb::Button>();
    reward.displayText = labelOf(claim);
    reward.coinText = ui::text(canvas, "coinText", kFreeCoinsNews, "", kNewsSize, kInk);
}

// Seven day tiles under `DayCoin`, the countdown bar and the messages (kept under the panel, but
// shown by the free coins: the panel's foot is over the road).
// Its manager sits outside the main canvas, so that it starts with the scene.
void buildDailyReward(SceneObject& main) {
    SceneObject& panel = picture(main, "DailyReward", {24, 476, 960, 172}, kPanel, "panel");
    auto& daily = main.world().create("DailyRewardManage").add<DailyRewardManage>();
    daily.mode = myEnum::DeviceTime;
    ui::text(panel, "dailyTitle", {44, 484, 300, 40}, "Daily Reward", 32, kGold).align = zb::Text::Align::Left;
    picture(panel, "timerBack", {370, 492, 340, 24}, {1, 1, 1, 0.25f}, "bar");
    // The gold bar has the same rectangle as the pale one behind it, so the unfilled part shows
    // through as the bar's track.
    zb::Image& fill = ui::image(panel, "myImage", {370, 492, 340, 24}, kGold);
    fill.fillMethod = zb::Image::FillMethod::Horizontal;
    daily.myImage = fill;
    daily.timer = ui::text(panel, "timer", {720, 484, 250, 40}, "Ready!", 28, kWhite);
    SceneObject& days = ui::element(panel, "DayCoin", {36, 528, 936, 110});
    // These amounts only caption the tiles. Nothing here passes them to the manager, so they must
    // be kept equal to what it pays for each day.
    const int coins[DailyRewardManage::kLadderDays] = {100, 200, 300, 400, 500, 600, 1000};
    for (int i = 0; i < DailyRewardManage::kLadderDays; ++i) {
        // Tiles of 124 at steps of 134 leave gaps of 10; the seventh starts at 840 and ends at
        // 964, inside the row's edge at 972.
        const Rect tile{36.0f + i * 134, 528, 124, 110};
        // All the tiles are bound to the same operation and pass no day, so which day is being
        // claimed is for the manager to know. They start dead, and an early tap claims nothing.
        SceneObject& day = ui::button(days, "Day" + std::to_string(i + 1), tile, i == 6 ? kOrange : kBlue,
                                      "Day " + std::to_string(i + 1), zb::Operations::bind(daily, "AvailDailyReward"));
        day.get<zb::Button>()->interactable = false;
        day.add<zb::Animator>().setBool("highlight", true);
        labelOf(day).fontSize = 22;
        // The label is cut to the top 34 units of the tile, which leaves room for the coin from 36
        // to 80 and the amount below it.
        day.findChild("label")->get<zb::UiRect>()->size.y = 34;
        picture(day, "coin", {tile.x + 40, tile.y + 36, 44, 44}, kWhite, "coin");
        ui::text(day, "amount", {tile.x, tile.y + 80, tile.w, 28}, std::to_string(coins[i]), 24, kGold);
    }
    daily.DayCoin = days;
    daily.coinText = ui::text(panel, "coinText", kDailyNews, "", kNewsSize, kInk);
    zb::Text& balance = ui::text(panel, "scoreText", kDailyBalance, "", kNewsSize, kInk);
    balance.align = zb::Text::Align::Left;
    daily.scoreText = balance;
}

// Five grey stars to tap, each with its gold star over it; the answer button below.
void buildRating(SceneObject& main, mainmenu& menu) {
    picture(main, "ratingBox", {976, 64, 280, 200}, kPanel, "panel");
    ui::text(main, "rateTitle", {976, 72, 280, 36}, "Rate Zembrook", 28, kWhite);
    // The index ties three things together: the star's name, the number its tap sends and its
    // place in menu.stars. A tap on the third star sends 2, and stars[2] is the gold picture over
    // it, so the order of the pushes matters.
    for (int i = 0; i < mainmenu::kStarCount; ++i) {
        const Rect r{988.0f + i * 52, 116, 48, 48};
        zb::Image& empty = ui::image(main, "star" + std::to_string(i + 1), r, {1, 1, 1, 0.3f}, "star");
        empty.object().add<zb::Button>().addListener(zb::Operations::bind(menu, "StarsSelection", i));
        zb::Image& gold = ui::image(empty.object(), "gold", r, kWhite, "star");
        // Only the gold child is hidden. The grey star is its parent and carries the button, so it
        // stays visible and can be tapped.
        gold.object().setShown(false);
        menu.stars.push_back(gold);
    }
    ui::text(main, "rateHint", {976, 184, 280, 60}, "Tap a star", 24, {0.75f, 0.8f, 0.9f, 1});
    // Both answers take the same place, over the hint, and start hidden; the menu holds the two
    // references to show the one that fits the rating.
    SceneObject& rate = opButton(main, menu, "Rateus", {1000, 184, 232, 60}, kGreen, "Rate Us");
    SceneObject& write = opButton(main, menu, "SendEmail", {1000, 184, 232, 60}, kBlue, "Write to Us");
    // Renaming comes after opButton, which needs the operation's name to make the binding. The
    // binding already has its own string, so the new object name does not disturb it.
    rate.setName("buttonRateUs");
    write.setName("buttonWriteUs");
    rate.setShown(false);
    write.setShown(false);
    menu.buttonRateUs = rate;
    menu.buttonWriteUs = write;
}

SceneObject& buildExitScreen(SceneObject& main, mainmenu& menu) {
    SceneObject& screen = ui::dialog(main, "exitScreen", {390, 200, 500, 320}, "Leave Zembrook?");
    zb::Image& accent = ui::image(screen, "accent", {430, 290, 420, 8}, kOrange);
    accent.fillMethod = zb::Image::FillMethod::Horizontal;
    accent.object().add<ImageFiller>().timefor = 0.4f;
    ui::text(screen, "note", {410, 310, 460, 50}, "Your coins and levels are kept.", 26, kInk);
    opButton(screen, menu, "Exit", {430, 400, 200, 80}, kRed, "Quit");
    opButton(screen, menu, "noexit", {650, 400, 200, 80}, kGreen, "Stay");
    return screen;
}

// Fills the main canvas and returns its Canvas component, the form in which the loading screen
// wants it. The order of the calls is also the order of drawing, with the exit dialog last so that
// it lies over everything else on this canvas.
zb::Canvas& buildMainCanvas(zb::World& world, mainmenu& menu) {
    SceneObject& main = ui::canvas(world, "MainCanvas");
    // The sharer is made before the buttons, because Share is bound to it and not to the menu.
    SceneObject& share = world.create("sharetext", &main);
    auto& sharer = share.add<sharetext>();

    zb::Image& underline = ui::image(main, "titleLine", {440, 206, 400, 8}, kGold);
    underline.fillMethod = zb::Image::FillMethod::Horizontal;
    underline.object().add<ImageFiller>().timefor = 1.2f;
    opButton(main, menu, "PlayLevel", {490, 250, 300, 110}, kGreen, "PLAY");
    opButton(main, menu, "startGame", {510, 380, 260, 80}, kOrange, "GARAGE");

    opButton(main, menu, "more", {24, 300, 280, 50}, kBlue, "More Games");
    ui::button(main, "shareText", {24, 358, 280, 50}, kBlue, "Share", zb::Operations::bind(sharer, "shareText"));
    opButton(main, menu, "Exiitscreen", {24, 416, 280, 50}, kRed, "Exit");
    // The studio's other games, in the gaps the menu leaves.
    promotiles::tile(main, "promoNative", {806, 290, 156, 156}, AdType::Native);
    // This tile fits between the rating box, which ends at y 264, and the daily panel, which
    // starts at 476. The banner below it starts at x 996, right of that panel's edge at 984.
    promotiles::tile(main, "promoInterstitial", {976, 280, 280, 158}, AdType::Intersitital);
    promotiles::tile(main, "promoBanner", {996, 640, 260, 48}, AdType::Banner);
    buildRating(main, menu);
    buildDailyReward(main);
    menu.exitScreen = buildExitScreen(main, menu);
    // Hidden only once it is complete. The loading canvas gets the reference through which it can
    // bring the menu up.
    main.setShown(false);
    return *main.get<zb::Canvas>();
}

// The bar fills while the tyre beside it spins faster and faster.
SceneObject& buildLoadingCanvas(zb::World& world, zb::Canvas& mainCanvas) {
    SceneObject& loading = ui::canvas(world, "LoadingCanvas", 5);
    picture(loading, "background", ui::kFullScreen, kNight);
    ui::text(loading, "title", {340, 170, 600, 110}, "ZEMBROOK", 96, kWhite);
    ui::text(loading, "loadingText", {340, 300, 600, 60}, "Getting the bus ready...", 34, {0.75f, 0.8f, 0.9f, 1});
    picture(loading, "barBack", {240, 450, 700, 40}, {0.25f, 0.28f, 0.36f, 1}, "bar");
    zb::Image& bar = ui::image(loading, "fillImage", {240, 450, 700, 40}, kGold);
    bar.fillMethod = zb::Image::FillMethod::Horizontal;
    bar.setFillAmount(0);
    // Bar and tyre share a middle line at y 470: 450 plus half of 40, and 400 plus half of 140.
    zb::Image& tyre = ui::image(loading, "tyerImage", {960, 400, 140, 140}, kWhite, "tyre");
    auto& filler = loading.add<LoadingCanvasMenu>();
    filler.fillImage = bar;
    filler.tyerImage = tyre;
    filler.MainCanvas = mainCanvas;
    // The filler sits on this same object, so while the canvas is hidden the bar does not start to
    // fill.
    loading.setShown(false);
    return loading;
}

// The gate is the one canvas of the three steps that is left shown, and its opaque background
// covers the whole screen. It takes the loading canvas as the step that follows.
void buildPrivacyGate(zb::World& world, SceneObject& loadingCanvas) {
    SceneObject& gate = ui::canvas(world, "PrivacyPolicy", 10);
    picture(gate, "background", ui::kFullScreen, kNight);
    picture(gate, "card", {240, 80, 800, 580}, ui::kCard, "panel");
    ui::text(gate, "title", {260, 100, 760, 70}, "Privacy Policy", 48, kInk);
    ui::text(gate, "policy", {300, 180, 680, 300},
             "Zembrook keeps your progress, coins and settings on this device only. It shows simulated "
             "ads and counts plays and exits of the game, with no name or contact of yours attached.\n\n"
             "Tap Accept to agree and play. Exit closes the game; you will be asked again next time.",
             28, kInk);
    auto& policy = gate.add<PrivacyPolicy>();
    policy.LoadingCanvas = loadingCanvas;
    opButton(gate, policy, "AcceptPolicy", {660, 520, 300, 90}, kGreen, "Accept");
    // This is the policy's own Exit operation; the Quit button of the exit dialog runs the menu's
    // operation of the same name.
    opButton(gate, policy, "Exit", {320, 520, 300, 90}, kRed, "Exit");
}

void buildMainMenu(zb::World& world) {
    world.create("Main Camera").add<zb::Camera>();
    // The game opens here, so the ad facade starts here; later copies remove themselves.
    world.create("Allads").add<Allads>();
    promotiles::loader(world);

    SceneObject& holder = world.create("mainmenu");
    holder.add<zb::SoundSource>();
    auto& menu = holder.add<mainmenu>();
    menu.sound_touch = {"click"};
    menu.mailto = "support@vantoria.example";
    menu.subject = "Zembrook: a note from a player";
    // Kept as plain text: in a mailto link its spaces need encoding, and an unencoded ampersand
    // would end the body field early.
    menu.body = "Hello Vantoria, here is what I think of Zembrook & what I would change: ";

    buildBackground(world);
    buildFreeCoins(world);
    // Built in the reverse of the order in which the player meets them, since each step needs the
    // one it leads to: the loading canvas takes the main canvas, and the gate takes the loading
    // canvas.
    zb::Canvas& main = buildMainCanvas(world, menu);
    SceneObject& loading = buildLoadingCanvas(world, main);
    buildPrivacyGate(world, loading);
}

// The garage, level map and ad test scenes each load the menu by this name from a constant of
// their own, so a new name has to be changed in all of them.
const zb::Scenes::Registrar kMainMenu{"MainMenu", buildMainMenu};

}  // namespace

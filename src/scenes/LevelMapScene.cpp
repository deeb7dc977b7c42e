// "CrazylevelScene", the level map: twelve level tiles along two roads, the skip button's video,
// the quick chooser of levels 1 to 10, and the way back to the menu. The top strip stays clear
// of buttons for the menu's banner.
#include <cmath>
#include <string>

#include "ads/Allads.hpp"
#include "menus/CLManager.hpp"
#include "menus/StartGameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiKit.hpp"
#include "platform/ui/UiRect.hpp"
#include "scenes/PromoTiles.hpp"

namespace {

namespace ui = zb::uikit;
using zb::SceneObject;

constexpr int kLevels = CLManager::kLastLevelIndex + 1;
constexpr int kPerRow = 6;
constexpr float kTile = 150, kGap = 30, kLeft = (1280 - kPerRow * kTile - (kPerRow - 1) * kGap) / 2;
constexpr float kRowTop[] = {170, 370};
constexpr const char* kOpenPicture = "levelIcon";
constexpr const char* kLockedPicture = "lockIcon";
constexpr const char* kMapScene = "CrazylevelScene";
constexpr const char* kMenuScene = "MainMenu";

// The level to play wears a bobbing "Play" badge while the map lights its tile, unless the
// tile is locked (after a reset "Quest" may name one).
class TileBadge : public zb::Behaviour {
public:
    void onFrame() override {
        zb::SceneObject* tile = object().parent();
        zb::Animator* lit = tile ? tile->get<zb::Animator>() : nullptr;
        zb::Image* look = tile ? tile->get<zb::Image>() : nullptr;
        const bool shown = lit && lit->enabled() && look && look->sprite == kOpenPicture;
        const float bob = 5 * float(std::sin(world().time().realTime * 4));
        for (zb::SceneObject* part : {child(0), child(1)}) {
            part->setShown(shown);
            part->get<zb::UiRect>()->position.y = top_ + bob;
        }
    }
    void place(float top) { top_ = top; }

private:
    zb::SceneObject* child(int i) { return object().child(i); }
    float top_ = 0;
};

void badge(SceneObject& icon, const ui::Rect& r) {
    SceneObject& holder = icon.world().create("badge", &icon);
    const ui::Rect pill{r.x + 25, r.y - 26, r.w - 50, 40};
    ui::image(holder, "pill", pill, ui::kGo, "panel");
    ui::text(holder, "line", pill, "Play", 26, ui::kWhite);
    holder.add<TileBadge>().place(pill.y);
}

void backdrop(SceneObject& canvas) {
    ui::image(canvas, "sky", ui::kFullScreen, {0.36f, 0.62f, 0.86f, 1});
    ui::image(canvas, "hills", {0, 300, 1280, 420}, {0.42f, 0.7f, 0.35f, 1});
    ui::image(canvas, "meadow", {0, 470, 1280, 250}, {0.36f, 0.62f, 0.3f, 1});
    ui::text(canvas, "title", {240, 62, 800, 80}, "Choose a level", 56, zb::uikit::kWhite);
    // A road under each row of tiles, with its dashed middle line.
    for (int row = 0; row < 2; ++row) {
        float y = kRowTop[row] + kTile / 2 - 30;
        SceneObject& road = ui::image(canvas, "road" + std::to_string(row + 1), {0, y, 1280, 60}, {0.27f, 0.28f, 0.3f, 1})
                                .object();
        for (float x = 20; x < 1280; x += 80) ui::image(road, "dash", {x, y + 27, 40, 6}, {0.95f, 0.93f, 0.8f, 1});
    }
}

void levelTiles(SceneObject& canvas, CLManager& map) {
    SceneObject& container = ui::element(canvas, "container", ui::kFullScreen);
    for (int i = 0; i < kLevels; ++i) {
        const ui::Rect r{kLeft + float(i % kPerRow) * (kTile + kGap), kRowTop[i / kPerRow], kTile, kTile};
        SceneObject& icon = ui::image(container, "level" + std::to_string(i + 1), r, ui::kWhite, kLockedPicture).object();
        icon.add<zb::Button>().addListener(zb::Operations::bind(map, "setLevel", i));
        icon.add<zb::Animator>().setEnabled(false);  // the map lights the level to play
        ui::text(icon, "number", {r.x, r.y + 18, r.w, 64}, std::to_string(i + 1), 54, ui::kWhite);
        badge(icon, r);
        map.levelIcons.push_back(kOpenPicture);
        map.lockImage.push_back(kLockedPicture);
    }
    map.container = container;
}

// A line that the map shows for a moment over the bottom of the tiles.
SceneObject& note(SceneObject& canvas, const std::string& name, const std::string& line) {
    SceneObject& n = ui::image(canvas, name, {340, 522, 600, 52}, {0, 0, 0, 0.7f}, "panel").object();
    ui::text(n, "line", {340, 522, 600, 52}, line, 28, ui::kWhite);
    n.setShown(false);
    return n;
}

void skipAndBack(zb::World& world, SceneObject& canvas, CLManager& map) {
    SceneObject& skip = ui::iconButton(canvas, "skipbtn", {490, 580, 300, 90}, ui::kReward, "Skip a level", "video",
                                       zb::Operations::bind(map, "watchVideo"));
    map.skipbtn = skip;
    ui::button(canvas, "back", {40, 590, 200, 80}, ui::kStop, "Back",
               [&world] { world.scenes().load(kMenuScene); });
    // Banners either side of the skip button, clear of it and of the back and quick-pick buttons.
    promotiles::tile(canvas, "promoBannerLeft", {252, 595, 226, 70}, AdType::Banner);
    promotiles::tile(canvas, "promoBannerRight", {802, 595, 226, 70}, AdType::Banner);
    map.lockedNote = note(canvas, "lockedNote", "Locked: win the level before it");
    map.noVideoNote = note(canvas, "noVideoNote", "No video is ready right now. Try again later.");
}

// The quick chooser: a button opens ten numbers; a number leads to its panel, whose Play hands
// the number to the map (which still refuses a locked level).
void quickChooser(zb::World& world, SceneObject& canvas, CLManager& map) {
    auto& chooser = world.create("StartGameManager").add<StartGameManager>();
    SceneObject& start = ui::element(canvas, "startGameCanvas", ui::kFullScreen);
    ui::button(start, "startGame", {1040, 590, 200, 80}, ui::kCalm, "Quick pick", zb::Operations::bind(chooser, "startGame"));
    chooser.startGameCanvas = start;

    SceneObject& select = ui::dialog(canvas, "selectLevelCanvas", {290, 150, 700, 420}, "Pick a level");
    const char* ops[] = {"LevelOne", "LevelTwo", "LevelThree", "LevelFour", "LevelFive",
                         "LevelSix", "LevelSeven", "LevelEight", "LevelNine", "LevelTen"};
    for (int n = 0; n < 10; ++n)
        ui::button(select, ops[n], {340 + float(n % 5) * 124, 236 + float(n / 5) * 124, 104, 104}, ui::kReward,
                   std::to_string(n + 1), zb::Operations::bind(chooser, ops[n]));
    ui::button(select, "cancel", {540, 500, 200, 56}, ui::kStop, "Cancel", [&world] { world.scenes().load(kMapScene); });
    chooser.selectLevelCanvas = select;

    SceneObject& loading = ui::dialog(canvas, "loadingGameCanvas", {390, 180, 500, 360}, "Ready?");
    zb::Ref<StartGameManager> picked(chooser);
    zb::Ref<CLManager> levelMap(map);
    ui::button(loading, "play", {465, 300, 350, 80}, ui::kGo, "Play", [picked, levelMap] {
        if (picked && levelMap) levelMap->setLevel(picked->Level - 1);
    });
    ui::button(loading, "cancel", {465, 410, 350, 80}, ui::kStop, "Cancel", [&world] { world.scenes().load(kMapScene); });
    chooser.loadingGameCanvas = loading;
}

void buildLevelMap(zb::World& world) {
    world.create("Main Camera").add<zb::Camera>();
    world.create("Allads").add<Allads>();  // the one from the menu stays; this copy removes itself
    promotiles::loader(world);
    SceneObject& canvas = ui::canvas(world, "CrazylevelCanvas");
    backdrop(canvas);
    auto& map = world.create("CLManager").add<CLManager>();
    levelTiles(canvas, map);
    skipAndBack(world, canvas, map);
    quickChooser(world, canvas, map);
}

const zb::Scenes::Registrar kLevelMap{kMapScene, buildLevelMap};

}  // namespace

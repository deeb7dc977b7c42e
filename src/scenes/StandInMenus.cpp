// Plain stand-ins for the main menu and the level map, so that the play scene's exits land
// somewhere a player can go on from. The real menus replace these builders.
#include <string>

#include "ads/Allads.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiKit.hpp"

namespace {

constexpr int kLevels = 12;

class MenuStandIn : public zb::Behaviour {
public:
    void play() { world().scenes().load("CrazylevelScene"); }
    void back() { world().scenes().load("MainMenu"); }
    // Level index from 0; levels above the highest unlocked one refuse.
    void setLevel(int level) {
        auto& prefs = world().prefs();
        if (level < 0 || level >= kLevels || level > prefs.getInt(SavedKeys::SavedQuest)) {
            world().log().write("Level locked");
            return;
        }
        prefs.setInt(SavedKeys::Quest, level);
        world().scenes().load("Loading");
    }
    void onFrame() override {
        if (world().input().pressed(zb::Key::Escape) && world().scenes().activeName() != "MainMenu") back();
    }
};

const zb::Operations::Register<MenuStandIn> kOps{
    "MenuStandIn", {{"play", &MenuStandIn::play}, {"back", &MenuStandIn::back}, {"setLevel", &MenuStandIn::setLevel}}};

MenuStandIn& screen(zb::World& world, zb::SceneObject*& canvasOut, const std::string& title) {
    world.create("Main Camera").add<zb::Camera>();
    zb::SceneObject& canvas = zb::uikit::canvas(world, "MenuCanvas");
    zb::uikit::image(canvas, "background", zb::uikit::kFullScreen, {0.12f, 0.3f, 0.55f, 1});
    zb::uikit::text(canvas, "title", {240, 60, 800, 90}, title, 64, zb::uikit::kWhite);
    canvasOut = &canvas;
    return world.create("MenuStandIn", &canvas).add<MenuStandIn>();
}

zb::SceneObject& button(zb::SceneObject& parent, const std::string& name, zb::uikit::Rect r, const std::string& label,
                        zb::Colour colour, std::function<void()> onClick) {
    zb::Image& img = zb::uikit::image(parent, name, r, colour, "button");
    img.object().add<zb::Button>().addListener(std::move(onClick));
    zb::uikit::text(img.object(), "label", r, label, 32, zb::uikit::kWhite);
    return img.object();
}

void buildMainMenu(zb::World& world) {
    zb::SceneObject* canvas = nullptr;
    MenuStandIn& menu = screen(world, canvas, "Zembrook");
    // The game opens here, so the ad facade starts here; later copies remove themselves.
    world.create("Allads").add<Allads>();
    zb::uikit::text(*canvas, "coins", {440, 180, 400, 50},
                "Coins: " + std::to_string(world.prefs().getInt(SavedKeys::TotalScore)), 36, zb::uikit::kWhite);
    button(*canvas, "play", {490, 400, 300, 100}, "Play", {0.2f, 0.6f, 0.25f, 1}, zb::Operations::bind(menu, "play"));
}

void buildLevelMap(zb::World& world) {
    zb::SceneObject* canvas = nullptr;
    MenuStandIn& map = screen(world, canvas, "Choose a level");
    int unlocked = world.prefs().getInt(SavedKeys::SavedQuest);
    for (int i = 0; i < kLevels; ++i) {
        zb::uikit::Rect r{190.0f + (i % 6) * 160, 220.0f + (i / 6) * 160, 130, 130};
        zb::Colour c = i <= unlocked ? zb::Colour{0.95f, 0.7f, 0.15f, 1} : zb::Colour{0.45f, 0.45f, 0.5f, 1};
        button(*canvas, "level" + std::to_string(i + 1), r, std::to_string(i + 1), c,
               zb::Operations::bind(map, "setLevel", i));
    }
    button(*canvas, "back", {40, 600, 200, 80}, "Back", {0.7f, 0.25f, 0.2f, 1}, zb::Operations::bind(map, "back"));
}

const zb::Scenes::Registrar kMainMenu{"MainMenu", buildMainMenu};
const zb::Scenes::Registrar kLevelMap{"CrazylevelScene", buildLevelMap};

}  // namespace

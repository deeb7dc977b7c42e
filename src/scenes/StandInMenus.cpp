// A plain stand-in for the main menu, so that the play scene's exits land somewhere a player can
// go on from. The real menu replaces this builder.
#include <string>

#include "ads/Allads.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiKit.hpp"
#include "scenes/PromoTiles.hpp"

namespace {

// Buttons reach these methods through the names registered below, while Escape goes straight to
// back().
class MenuStandIn : public zb::Behaviour {
public:
    void play() { world().scenes().load("CrazylevelScene"); }
    void garage() { world().scenes().load("inappurchase"); }
    void back() { world().scenes().load("MainMenu"); }
    void onFrame() override {
        // The name check keeps Escape on the main menu from loading that same menu again.
        if (world().input().pressed(zb::Key::Escape) && world().scenes().activeName() != "MainMenu") back();
    }
};

const zb::Operations::Register<MenuStandIn> kOps{
    "MenuStandIn", {{"play", &MenuStandIn::play}, {"garage", &MenuStandIn::garage}, {"back", &MenuStandIn::back}}};

// Hands back two things: the behaviour, for binding buttons to, and the canvas through canvasOut,
// for the caller to lay its own elements on. The behaviour sits on a child object of that canvas.
MenuStandIn& screen(zb::World& world, zb::SceneObject*& canvasOut, const std::string& title) {
    world.create("Main Camera").add<zb::Camera>();
    zb::SceneObject& canvas = zb::uikit::canvas(world, "MenuCanvas");
    zb::uikit::image(canvas, "background", zb::uikit::kFullScreen, {0.12f, 0.3f, 0.55f, 1});
    zb::uikit::text(canvas, "title", {240, 60, 800, 90}, title, 64, zb::uikit::kWhite);
    canvasOut = &canvas;
    return world.create("MenuStandIn", &canvas).add<MenuStandIn>();
}

void buildMainMenu(zb::World& world) {
    // Null until screen() fills it in, so that call has to come before any use of *canvas.
    zb::SceneObject* canvas = nullptr;
    MenuStandIn& menu = screen(world, canvas, "Zembrook");
    // The game opens here, so the ad facade starts here; later copies remove themselves.
    world.create("Allads").add<Allads>();
    // The total is read once, while the scene is built; the text does not follow a later change
    // until the menu is loaded again.
    zb::uikit::text(*canvas, "coins", {440, 180, 400, 50},
                "Coins: " + std::to_string(world.prefs().getInt(SavedKeys::TotalScore)), 36, zb::uikit::kWhite);
    // The name given to bind must be one of those registered in kOps, here "play".
    zb::uikit::button(*canvas, "play", {490, 340, 300, 100}, zb::uikit::kGo, "Play", zb::Operations::bind(menu, "play"));
    zb::uikit::button(*canvas, "garage", {490, 470, 300, 100}, zb::uikit::kCalm, "Garage",
                      zb::Operations::bind(menu, "garage"));
    promotiles::loader(world);
    promotiles::tile(*canvas, "promoNative", {60, 250, 300, 300}, AdType::Native);
    promotiles::tile(*canvas, "promoInterstitial", {900, 300, 350, 197}, AdType::Intersitital);
    promotiles::tile(*canvas, "promoBanner", {400, 600, 480, 80}, AdType::Banner);
}

const zb::Scenes::Registrar kMainMenu{"MainMenu", buildMainMenu};

}  // namespace

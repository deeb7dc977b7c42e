// "inappurchase", the garage: the vehicles on their turntables in a showroom, the camera's
// viewing points, the price panel, the buy, not-enough-coins, unlock and information dialogs.
// The top strip stays clear of buttons for the menu's banner.
#include <string>

#include "ads/Allads.hpp"
#include "menus/gameplay.hpp"
#include "platform/audio/SoundSource.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/Light.hpp"
#include "platform/core/Operations.hpp"
#include "platform/packages/AdMediation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiKit.hpp"
#include "scenes/MainScene.hpp"
#include "scenes/PromoTiles.hpp"

namespace {

namespace ui = zb::uikit;
using mainscene::shape;
using zb::Colour;
using zb::SceneObject;
using zb::Vec3;
using Kind = zb::Shape::Kind;

// Vehicle i stands at x = 14 * i, so at 0, 14 and 28. Discs, vehicles and viewing points all
// multiply this one value, which keeps them lined up when it changes.
constexpr float kSpacing = 14;                   // between turntables along x
constexpr Vec3 kViewOffset{-8.5f, 4.2f, -11.5f};  // of each viewing point from its vehicle
// The first look, further back on the line from the first bus to its viewing point: the camera
// glides in along the line of its view.
constexpr Vec3 kCameraStart{kViewOffset.x * 1.8f, kViewOffset.y * 1.8f, kViewOffset.z * 1.8f};
constexpr const char* kMenuScene = "MainMenu";

// The school bus, a coach and a van; browsing stops at the coach, so the van stays hidden.
struct Look {
    Colour body, stripe;
    // Full length along the vehicle's own z axis. Half of it places the front and back parts, and
    // the axles sit 1.4 in from each end.
    float length;
};
// One row for each turntable, in the order of garage.bikes. The loop in showroom counts to 3 by
// itself, so it must change together with the number of rows, or vehicle() would read past the
// end.
const Look kLooks[] = {
    {{1, 0.8f, 0.1f, 1}, {0.1f, 0.1f, 0.12f, 1}, 8},
    {{0.8f, 0.16f, 0.14f, 1}, {0.95f, 0.95f, 0.95f, 1}, 9},
    {{0.2f, 0.55f, 0.35f, 1}, {0.95f, 0.9f, 0.7f, 1}, 6},
};

// The vehicle on show turns slowly on its turntable, in game time.
class Turntable : public zb::Behaviour {
public:
    // Scaling by the frame's time keeps the speed the same at any frame rate: a frame of 0.02 s
    // turns the vehicle by 0.24 degrees.
    void onFrame() override { transform().rotate({0, kDegreesPerSecond * world().time().deltaTime, 0}); }

private:
    // A full turn takes 360 / 12 = 30 seconds.
    static constexpr float kDegreesPerSecond = 12;
};

// Every part is placed in the vehicle's own space, with +z to the front, so the starting angle and
// the turntable's rotation carry them all together. The index counts from 0 and must be a valid
// row of kLooks, while the object's name counts from 1.
SceneObject& vehicle(SceneObject& set, int index) {
    const Look& look = kLooks[index];
    // Height 1.6 stands the wheels on the disc: their centres are 0.85 lower, at 0.75, and a
    // radius of 0.45 reaches down to 0.3, the top of a turntable 0.3 thick centred at 0.15.
    SceneObject& v = mainscene::node(set, "bike" + std::to_string(index + 1), {kSpacing * float(index), 1.6f, 0});
    v.transform().setLocalAngles({0, -115, 0});  // its front three-quarters to the camera
    v.add<Turntable>();
    const Colour glass{0.3f, 0.45f, 0.6f, 1}, dark{0.1f, 0.1f, 0.12f, 1};
    const float half = look.length / 2;
    shape(v, "body", Kind::Box, {0, 0.2f, 0}, {2.5f, 2.2f, look.length}, look.body);
    // Windows and stripe are slightly wider than the body, 2.55 and 2.56 against 2.5, so they
    // stand out of its sides. At equal widths the faces would coincide and flicker.
    shape(v, "windows", Kind::Box, {0, 0.7f, 0.3f}, {2.55f, 0.7f, look.length - 1.4f}, glass);
    shape(v, "stripe", Kind::Box, {0, -0.3f, 0}, {2.56f, 0.2f, look.length - 0.2f}, look.stripe);
    shape(v, "windscreen", Kind::Box, {0, 0.65f, half + 0.02f}, {2.2f, 0.8f, 0.05f}, glass);
    shape(v, "bumper", Kind::Box, {0, -0.6f, half + 0.05f}, {2.4f, 0.3f, 0.1f}, dark);
    shape(v, "backWindow", Kind::Box, {0, 0.7f, -half - 0.02f}, {2.1f, 0.65f, 0.05f}, glass);
    shape(v, "backBumper", Kind::Box, {0, -0.6f, -half - 0.05f}, {2.4f, 0.3f, 0.1f}, dark);
    for (float side : {-1.0f, 1.0f}) {
        shape(v, side < 0 ? "lampL" : "lampR", Kind::Box, {side * 0.9f, -0.25f, half + 0.04f}, {0.35f, 0.25f, 0.05f},
              {1, 0.97f, 0.8f, 1});
        shape(v, side < 0 ? "tailLightL" : "tailLightR", Kind::Box, {side * 0.95f, -0.2f, -half - 0.03f},
              {0.3f, 0.25f, 0.05f}, {0.85f, 0.1f, 0.1f, 1});
    }
    // Two axles with a wheel on each side: a length of 8 gives half = 4 and axles at z = 2.6 and
    // -2.6. The 90 degrees about z lay the cylinder's axis across the vehicle, so 0.35 becomes the
    // tyre's width and its outer face, at 1.325, stands just clear of the body's side at 1.25.
    for (float z : {half - 1.4f, -(half - 1.4f)})
        for (float side : {-1.0f, 1.0f})
            shape(v, "wheel", Kind::Cylinder, {side * 1.15f, -0.85f, z}, {0.9f, 0.35f, 0.9f}, dark)
                .transform()
                .setLocalAngles({0, 0, 90});
    return v;
}

// Builds the set and fills the garage's references to the vehicles, the two viewing points and the
// camera. Vehicles are appended in index order, so bikes[i] is the one standing at x = 14 * i.
void showroom(zb::World& world, gameplay& garage) {
    SceneObject& set = world.create("Showroom");
    shape(set, "floor", Kind::Plane, {0, 0, 0}, {200, 0, 200}, {0.55f, 0.57f, 0.62f, 1});
    shape(set, "backWall", Kind::Box, {14, 8, 14}, {80, 16, 0.5f}, {0.24f, 0.3f, 0.42f, 1});
    for (int i = 0; i < 3; ++i) {
        float x = kSpacing * float(i);
        shape(set, "turntable", Kind::Cylinder, {x, 0.15f, 0}, {10, 0.3f, 10}, {0.2f, 0.21f, 0.24f, 1});
        // The rim is wider than the disc but lower, its top at 0.2 against 0.3, so it shows as a
        // ring 0.3 wide around the foot.
        shape(set, "turntableRim", Kind::Cylinder, {x, 0.1f, 0}, {10.6f, 0.2f, 10.6f}, {0.95f, 0.7f, 0.15f, 1});
        garage.bikes.emplace_back(vehicle(set, i));
    }
    SceneObject& sun = world.create("Sun");
    sun.transform().setAngles({45, 20, 0});
    sun.add<zb::Light>().intensity = 1.15f;

    // A viewing point is a bare position with no angle of its own. The second one, for example, is
    // at (14 - 8.5, 4.2, -11.5) = (5.5, 4.2, -11.5).
    auto viewPoint = [&world](const char* name, int index) -> SceneObject& {
        SceneObject& point = world.create(name);
        point.transform().setPosition(Vec3{kSpacing * float(index), 0, 0} + kViewOffset);
        return point;
    };
    garage.pos1 = viewPoint("pos1", 0);
    garage.pos2 = viewPoint("pos2", 1);
    SceneObject& cam = world.create("cam");
    cam.transform().setPosition(kCameraStart);
    // The target is the start plus a direction, (8.5, -3, 11.5), not the vehicle itself. Aiming
    // straight at the vehicle from further back would pitch the camera more steeply, and a move of
    // its position alone would then reach the viewing point with the wrong angle.
    cam.transform().lookAt(kCameraStart + (Vec3{0, 1.2f, 0} - kViewOffset));  // the view of a vehicle from its point
    cam.add<zb::Camera>().fieldOfView = 50;
    garage.cam = cam;
}

// A canvas of its own over the garage: a dimmed screen with a card, its title and a line.
SceneObject& dialogCanvas(zb::World& world, const std::string& name, const std::string& title, const std::string& line) {
    // Parts are added from back to front: dimmer, card, words, then the buttons that the caller
    // adds to the returned object.
    SceneObject& c = ui::canvas(world, name, 2);
    ui::image(c, "dimmer", ui::kFullScreen, ui::kDimmer);
    ui::image(c, "card", {390, 160, 500, 400}, ui::kCard, "panel");
    ui::text(c, "title", {410, 176, 460, 60}, title, 40, ui::kInk);
    ui::text(c, "line", {420, 240, 440, 110}, line, 28, ui::kInk);
    return c;
}

// Each button is bound to an operation of the garage by its name as a string, so renaming an
// operation means changing the string here too. None of the three canvases is hidden here; the
// garage receives each as a canvas reference.
void dialogs(zb::World& world, gameplay& garage) {
    auto op = [&garage](const char* name) { return zb::Operations::bind(garage, name); };
    // The price is plain text in this dialog and in the next one, so a new price has to be written
    // in both.
    SceneObject& buy = dialogCanvas(world, "buycar", "Buy this bus?", "It costs 1,500 coins and is yours for good.");
    ui::button(buy, "BUYCAR", {465, 360, 350, 76}, ui::kGo, "Buy", op("BUYCAR"));
    ui::button(buy, "DNTBUYCAR", {465, 456, 350, 76}, ui::kStop, "Cancel", op("DNTBUYCAR"));
    garage.buycar = *buy.get<zb::Canvas>();

    SceneObject& poor = dialogCanvas(world, "notEnoughscr", "Not enough coins",
                                     "This bus costs 1,500 coins. Win levels to earn more, or unlock it with a video.");
    ui::button(poor, "OK", {465, 420, 350, 80}, ui::kGo, "OK", op("OK"));
    garage.notEnoughscr = *poor.get<zb::Canvas>();

    SceneObject& info = dialogCanvas(world, "popup", "Garage", "Every bus drives every level: pick the one you like.");
    ui::button(info, "popupok", {465, 420, 350, 80}, ui::kGo, "OK", op("popupok"));
    garage.popup = *info.get<zb::Canvas>();
}

void topBar(zb::World& world, SceneObject& canvas, gameplay& garage) {
    ui::button(canvas, "menu", {40, 66, 170, 64}, ui::kStop, "Menu", [&world] { world.scenes().load(kMenuScene); });
    ui::text(canvas, "title", {440, 62, 400, 72}, "Garage", 50, ui::kWhite);
    ui::image(canvas, "coins", {1030, 66, 210, 64}, {0, 0, 0, 0.55f}, "panel");
    ui::image(canvas, "coin", {1040, 72, 52, 52}, ui::kWhite, "coin");
    // The "0" is only a placeholder until the garage writes the balance. Left alignment lets a
    // longer number grow away from the coin.
    zb::Text& score = ui::text(canvas, "score", {1102, 66, 128, 64}, "0", 34, ui::kWhite);
    score.align = zb::Text::Align::Left;
    garage.score = score;
}

// Rectangles of children are in screen units, not offsets from their parent: the coin at {60, 490}
// lies 20 in from the panel's corner at {40, 470}. As children of the panel, they are all shown
// and hidden with it.
void pricePanel(SceneObject& canvas, gameplay& garage) {
    SceneObject& prices = ui::image(canvas, "prices", {40, 470, 460, 220}, {0, 0, 0, 0.6f}, "panel").object();
    ui::image(prices, "coin", {60, 490, 56, 56}, ui::kWhite, "coin");
    zb::Text& price = ui::text(prices, "carprice", {128, 486, 340, 64}, "", 46, ui::kWhite);
    price.align = zb::Text::Align::Left;
    garage.carprice = price;
    zb::Text& unlock = ui::text(prices, "unlocktext", {60, 548, 420, 60}, "", 24, ui::kWhite);
    unlock.align = zb::Text::Align::Left;
    garage.unlocktext = unlock;
    ui::iconButton(prices, "Unlock", {60, 614, 330, 62}, ui::kReward, "Watch to unlock", "video",
                   zb::Operations::bind(garage, "Unlock"));
    garage.prices = prices;
}

// The unlock offer asks the facade for a video whose outcome comes back to the garage alone.
void unlockPanel(zb::World& world, SceneObject& canvas, gameplay& garage) {
    SceneObject& panel = ui::dialog(canvas, "unlockpanel", {390, 160, 500, 400}, "Unlock with a video");
    ui::text(panel, "line", {420, 236, 440, 90}, "Watch a short video to unlock this bus for good.", 28, ui::kInk);
    zb::Text& none = ui::text(panel, "noVideo", {420, 318, 440, 40}, "", 24, ui::kStop);
    // References, not pointers, go into the callbacks, because a video can end after the garage
    // and its texts are gone.
    zb::Ref<gameplay> owner(garage);
    zb::Ref<zb::Text> noVideo(none);
    SceneObject& watch = ui::button(panel, "watchVideo", {465, 370, 350, 76}, ui::kReward, "Watch",
                                    zb::Operations::bind(garage, "watchVideo"));
    // This listener comes on top of the bound watchVideo operation, so one tap runs both.
    watch.get<zb::Button>()->addListener([&world, owner, noVideo] {
        Allads* facade = Allads::instance.get();
        if (facade && owner)
            facade->ShowRewardedVideoFor([owner](bool watched) {
                // Checked again here, since the garage may have gone between the tap and the
                // video's outcome; the outcome is then dropped.
                if (!owner) return;
                watched ? owner->ifVideoWatched() : owner->ifVideoNotWatched();
            });
        // Read after the request, so it tells whether that request started a video. With no facade
        // or no mediation it is false and the player gets the message; a video that plays clears
        // the message of an earlier try.
        bool playing = zb::AdMediation::find(world) && zb::AdMediation::find(world)->rewardedVideoPlaying();
        if (noVideo) noVideo->text = playing ? "" : "No video is ready right now. Try again later.";
    });
    ui::button(panel, "Notwatch", {465, 462, 350, 76}, ui::kStop, "No thanks", zb::Operations::bind(garage, "Notwatch"));
    garage.unlockpanel = panel;
}

void mainCanvas(zb::World& world, gameplay& garage) {
    SceneObject& canvas = ui::canvas(world, "maincanvas");
    auto op = [&garage](const char* name) { return zb::Operations::bind(garage, name); };
    topBar(world, canvas, garage);
    garage.back = ui::button(canvas, "back", {40, 290, 100, 130}, ui::kCalm, "<", op("backteam"));
    garage.next = ui::button(canvas, "next", {1140, 290, 100, 130}, ui::kCalm, ">", op("nextteam"));
    pricePanel(canvas, garage);
    // Buy and play share one rectangle, so only one of them is meant to be seen at a time; the
    // garage holds both references to switch between them.
    garage.buy = ui::button(canvas, "buy", {540, 600, 200, 90}, ui::kReward, "Buy", op("bikeselect"));
    garage.play = ui::button(canvas, "play", {540, 600, 200, 90}, ui::kGo, "Play", op("playlevel"));
    // Bottom right, clear of the arrows, the price panel and the buy and play buttons.
    promotiles::tile(canvas, "promoInterstitial", {790, 470, 430, 220}, AdType::Intersitital);
    // Added last, so that the panel lies over the arrows, prices and buttons of the same canvas.
    unlockPanel(world, canvas, garage);
    garage.maincanvas = *canvas.get<zb::Canvas>();
}

void buildGarage(zb::World& world) {
    world.create("Allads").add<Allads>();  // the one from the menu stays; this copy removes itself
    promotiles::loader(world);
    SceneObject& holder = world.create("gameplay");
    holder.add<zb::SoundSource>();
    // The garage exists before its screens, because the three builders below write their objects
    // into its fields and bind their buttons to it.
    auto& garage = holder.add<gameplay>();
    garage.sound_touch = {"click"};
    showroom(world, garage);
    mainCanvas(world, garage);
    dialogs(world, garage);
}

// A namespace-scope object registers the name at program start; the builder itself runs when the
// scene is loaded.
const zb::Scenes::Registrar kGarage{"inappurchase", buildGarage};

}  // namespace

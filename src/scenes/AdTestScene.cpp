// "TestAdsScene 1", the ad test scene that the facade's restart opens: a button for each of the
// facade's calls, each noted in the log and on screen, the ad debug writer's line with a switch
// for the debug option, and the way back to the menu.
#include <string>

#include "ads/Allads.hpp"
#include "platform/core/Camera.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/AdMediation.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiKit.hpp"

namespace {

namespace ui = zb::uikit;
using zb::SceneObject;

constexpr const char* kMenuScene = "MainMenu";

struct FacadeCall {
    const char* name;
    const char* label;
    void (Allads::*op)();
};
const FacadeCall kCalls[] = {
    {"AdmobInt", "AdMob interstitial", &Allads::AdmobInt},
    {"FbIntAd", "Facebook interstitial", &Allads::FbIntAd},
    {"ChartBoostIntAd", "Chartboost interstitial", &Allads::ChartBoostIntAd},
    {"ApplovinAd", "AppLovin interstitial", &Allads::ApplovinAd},
    {"VideoNetworkIntAd", "Video network interstitial", &Allads::VideoNetworkIntAd},
    {"ShowRewardedVideo", "Rewarded video", &Allads::ShowRewardedVideo},
    {"AdmobBannershow", "Show top banner", &Allads::AdmobBannershow},
    {"AdmobBannerHide", "Hide top banner", &Allads::AdmobBannerHide},
    {"restart", "Reload this scene", &Allads::restart},
};

// Keeps the debug writer's line and the debug switch's label on screen; the back key leaves.
class AdTestScreen : public zb::Behaviour {
public:
    zb::Ref<zb::Text> line, switchLabel;
    void onFrame() override {
        if (world().input().pressed(zb::Key::Escape)) world().scenes().load(kMenuScene);
        zb::AdMediation& ads = zb::AdMediation::of(world());
        if (zb::Text* t = line.get()) {
            std::string written = ads.shownDebugText();
            t->text = !ads.debug ? "Debug writer is off" : written.empty() ? "Debug: nothing written yet" : "Debug: " + written;
        }
        if (zb::Text* t = switchLabel.get()) t->text = ads.debug ? "Debug on" : "Debug off";
    }
};

void buildAdTest(zb::World& world) {
    world.create("Main Camera").add<zb::Camera>();
    world.create("Allads").add<Allads>();  // the one from the menu stays; this copy removes itself
    SceneObject& canvas = ui::canvas(world, "AdTestCanvas");
    ui::image(canvas, "background", ui::kFullScreen, {0.14f, 0.16f, 0.22f, 1});
    ui::text(canvas, "title", {340, 62, 600, 70}, "Ad test", 50, ui::kWhite);
    zb::Text& status = ui::text(canvas, "status", {240, 560, 800, 44}, "Tap a button to call the ad facade", 28,
                                ui::kWhite);
    for (size_t i = 0; i < std::size(kCalls); ++i) {
        const FacadeCall& call = kCalls[i];
        const ui::Rect r{130 + float(i % 3) * 350, 160 + float(i / 3) * 125, 320, 100};
        zb::Ref<zb::Text> shown(status);
        ui::button(canvas, call.name, r, i == 5 ? ui::kReward : ui::kCalm, call.label, [&world, call, shown] {
            world.log().write(std::string("Ad test: ") + call.name);
            if (zb::Text* t = shown.get()) t->text = std::string("Called ") + call.name;
            if (Allads* facade = Allads::instance.get()) (facade->*call.op)();
            else world.log().write("No ad facade to call");
        });
    }
    auto& debug = world.create("AdTestScreen").add<AdTestScreen>();
    debug.line = ui::text(canvas, "debugLine", {240, 606, 800, 40}, "", 24, {0.75f, 0.8f, 0.9f, 1});
    SceneObject& toggle = ui::button(canvas, "debugSwitch", {1040, 620, 200, 70}, ui::kCalm, "Debug off", [&world] {
        zb::AdMediation& ads = zb::AdMediation::of(world);
        ads.debug = !ads.debug;
    });
    debug.switchLabel = *toggle.findChild("label")->get<zb::Text>();
    ui::button(canvas, "menu", {40, 620, 200, 70}, ui::kStop, "Menu", [&world] { world.scenes().load(kMenuScene); });
}

const zb::Scenes::Registrar kAdTest{"TestAdsScene 1", buildAdTest};

}  // namespace

#include "ads/Allads.hpp"

#include "menus/SavedKeys.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/AdMediation.hpp"

zb::Ref<Allads> Allads::instance;

namespace {
const zb::World::StaticReset kReset{[] { Allads::instance = nullptr; }};

const zb::Operations::Register<Allads> kOps{"Allads",
                                            {{"AdmobInt", &Allads::AdmobInt},
                                             {"FbIntAd", &Allads::FbIntAd},
                                             {"ChartBoostIntAd", &Allads::ChartBoostIntAd},
                                             {"ApplovinAd", &Allads::ApplovinAd},
                                             {"VideoNetworkIntAd", &Allads::VideoNetworkIntAd},
                                             {"ShowRewardedVideo", &Allads::ShowRewardedVideo},
                                             {"AdmobBannershow", &Allads::AdmobBannershow},
                                             {"AdmobBannerHide", &Allads::AdmobBannerHide},
                                             {"restart", &Allads::restart}}};

constexpr const char* kLevelMapScene = "CrazylevelScene";
constexpr const char* kAdTestScene = "TestAdsScene 1";
}  // namespace

void Allads::onCreate() {
    if (instance && instance.get() != this) {
        setEnabled(false);  // a copy brought by a later scene load: never starts
        world().destroy(object());
        return;
    }
    instance = this;
    world().keepAcrossLoads(object());
}

void Allads::onStart() {
    if (instance.get() != this) return;
    mStartAppInitialized = true;
    mediation().setConsent(true);
    mediation().initialize();
}

void Allads::AdmobInt() { mediation().showInterstitial("AdMob"); }
void Allads::FbIntAd() { mediation().showInterstitial("Facebook"); }
void Allads::ChartBoostIntAd() { mediation().showInterstitial("Chartboost"); }
void Allads::ApplovinAd() { mediation().showInterstitial("AppLovin"); }
void Allads::VideoNetworkIntAd() { mediation().showInterstitial("VideoNetwork"); }

void Allads::ShowRewardedVideo() {
    zb::Ref<Allads> self(this);
    mediation().showRewardedVideo([self](bool completed) {
        if (Allads* facade = self.get()) facade->world().guarded(*facade, "CompleteMethod", [&] { facade->CompleteMethod(completed); });
    });
}

void Allads::AdmobBannershow() {
    mediation().showBanner(zb::AdMediation::BannerPosition::Top, zb::AdMediation::BannerSize::Smart);
}

void Allads::AdmobBannerHide() { mediation().hideBanner(); }

void Allads::restart() { world().scenes().load(kAdTestScene); }

void Allads::CompleteMethod(bool completed) {
    mediation().debugText(std::string("Closed rewarded from:  -> Completed ") + (completed ? "True" : "False"));
    if (!completed) return;
    zb::Preferences& prefs = world().prefs();
    prefs.setInt(SavedKeys::WatchYes, 1);
    world().log().write("completedvideo");
    if (!prefs.hasKey(SavedKeys::SkipLevel)) return;
    prefs.setInt(SavedKeys::SavedQuest, prefs.getInt(SavedKeys::SavedQuest) + 1);
    prefs.deleteKey(SavedKeys::SkipLevel);
    world().scenes().load(kLevelMapScene);
}

zb::AdMediation& Allads::mediation() const { return zb::AdMediation::of(world()); }

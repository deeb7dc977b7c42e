/*
 * Passes the game's ad requests to the mediation object of its world and turns the result of a
 * rewarded video into saved progress. The first instance created survives scene loads and later
 * copies destroy themselves. A level skip is a saved key that must be set before ShowRewardedVideo
 * is called; the video's closing either spends it, advancing the saved quest and loading the map
 * scene, or deletes it. Both kinds of rewarded video go through showVideo, which differs only in
 * the outcome it is given.
 */
#include "ads/Allads.hpp"

#include "menus/SavedKeys.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/AdMediation.hpp"

zb::Ref<Allads> Allads::instance;

namespace {
const zb::World::StaticReset kReset{[] { Allads::instance = nullptr; }};

// The methods listed take no arguments; those needing a callback or a result stay out of the
// table.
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
    // Without this check a copy that did reach its start would delete a skip the surviving
    // instance is still waiting to pay.
    if (instance.get() != this) return;
    // No video plays before the facade starts: a skip left by an earlier run is stale.
    dropWaitingSkip();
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
    showVideo([this](bool completed) { CompleteMethod(completed); });
    // Nothing ready: the skip asked for must not wait for some later, unrelated video.
    if (!mediation().rewardedVideoPlaying()) dropWaitingSkip();
}

void Allads::ShowRewardedVideoFor(std::function<void(bool completed)> onClosed) {
    // This outcome bypasses CompleteMethod, so neither the watched flag nor a waiting skip is
    // touched. An empty callback is allowed.
    showVideo([this, onClosed = std::move(onClosed)](bool completed) {
        writeClosedLine(completed);
        if (onClosed) onClosed(completed);
    });
}

void Allads::showVideo(std::function<void(bool)> outcome) {
    zb::Ref<Allads> self(this);
    // The closing callback may run long after this call, so it holds a reference it can test
    // instead of a bare pointer; once the facade is gone the outcome is dropped.
    mediation().showRewardedVideo([self, outcome = std::move(outcome)](bool completed) {
        if (Allads* facade = self.get()) facade->world().guarded(*facade, "CompleteMethod", [&] { outcome(completed); });
    });
}

void Allads::writeClosedLine(bool completed) {
    mediation().debugText(std::string("Closed rewarded from:  -> Completed ") + (completed ? "True" : "False"));
}

void Allads::dropWaitingSkip() {
    zb::Preferences& prefs = world().prefs();
    if (prefs.hasKey(SavedKeys::SkipLevel)) prefs.deleteKey(SavedKeys::SkipLevel);
}

void Allads::AdmobBannershow() {
    mediation().showBanner(zb::AdMediation::BannerPosition::Top, zb::AdMediation::BannerSize::Smart);
}

void Allads::AdmobBannerHide() { mediation().hideBanner(); }

void Allads::restart() { world().scenes().load(kAdTestScene); }

// A video closed early ends its skip too: a later video is asked for by another tap.
void Allads::CompleteMethod(bool completed) {
    writeClosedLine(completed);
    if (!completed) return dropWaitingSkip();
    zb::Preferences& prefs = world().prefs();
    // The watched flag is set for a completed video even when no skip is waiting.
    prefs.setInt(SavedKeys::WatchYes, 1);
    world().log().write("completedvideo");
    if (!prefs.hasKey(SavedKeys::SkipLevel)) return;
    // One video pays for one skip: a saved quest of 4 becomes 5, and the key is deleted before the
    // map loads, so a second completion stops at the check above.
    prefs.setInt(SavedKeys::SavedQuest, prefs.getInt(SavedKeys::SavedQuest) + 1);
    prefs.deleteKey(SavedKeys::SkipLevel);
    world().scenes().load(kLevelMapScene);
}

zb::AdMediation& Allads::mediation() const { return zb::AdMediation::of(world()); }

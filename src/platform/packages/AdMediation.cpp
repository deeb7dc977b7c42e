/*
 * Simulates full-screen ads and banners with a few state fields, real-time clocks and optional
 * panels. A show call checks readiness from the run settings, traces the outcome and then changes
 * the state; onFrame later makes a loading rectangle banner visible, refreshes the banner panels
 * and advances a playing video. Videos end either through their panel's close callback or by the
 * clock, and both ways meet in finishVideo. Whether the game is suspended is worked out again from
 * the interstitial and video state after each change, so that state has to be updated first.
 */
#include "platform/packages/AdMediation.hpp"

#include <cmath>

#include "platform/core/World.hpp"

namespace zb {

namespace {
const char* nameOf(AdMediation::BannerPosition p) { return p == AdMediation::BannerPosition::Top ? "top" : "bottom"; }

const char* nameOf(AdMediation::BannerSize s) {
    switch (s) {
        case AdMediation::BannerSize::Standard: return "standard";
        case AdMediation::BannerSize::Smart: return "smart";
        case AdMediation::BannerSize::Adaptive: return "adaptive";
    }
    return "standard";
}

// Standard banners are 320 wide; smart and adaptive ones span the screen.
AdMediation::Rect bannerPlace(AdMediation::BannerPosition p, AdMediation::BannerSize s) {
    constexpr float kHeight = 50;
    float width = s == AdMediation::BannerSize::Standard ? 320 : UiSystem::kReferenceWidth;
    float y = p == AdMediation::BannerPosition::Top ? 0 : UiSystem::kReferenceHeight - kHeight;
    // Centres the banner: a 320-wide one leaves half of the remaining width on each side, while a
    // full-width one gets x = 0.
    return {{(UiSystem::kReferenceWidth - width) / 2, y}, {width, kHeight}};
}
}  // namespace

AdMediation* AdMediation::find(const World& world) { return world.findComponent<AdMediation>(true); }

AdMediation& AdMediation::of(World& world) {
    if (AdMediation* existing = find(world)) return *existing;
    SceneObject& holder = world.create("AdMediation");
    world.keepAcrossLoads(holder);
    return holder.add<AdMediation>();
}

AdMediation::Mode AdMediation::mode() const {
    std::string m = world().settings().get("ads", "fill");
    if (m == "none") return Mode::None;
    if (m == "close-early") return Mode::CloseEarly;
    return Mode::Fill;
}

bool AdMediation::panelsWanted() const {
    const Settings& settings = world().settings();
    // An empty panelsReadAt_ differs from any revision, so the first call reads the setting; after
    // that the lookup is repeated only when the revision has moved.
    if (panelsReadAt_ != settings.revision()) {
        panelsWanted_ = settings.get("ad-panels") == "on";
        panelsReadAt_ = settings.revision();
    }
    return panelsWanted_;
}

AdPanels& AdMediation::panels() {
    if (!panels_) panels_.emplace(object(), [this] { closeInterstitial(); }, [this] { closeRewardedVideo(); });
    return *panels_;
}

void AdMediation::trace(nlohmann::json event) const {
    event["type"] = "ad";
    world().trace().emit(event);
}

void AdMediation::setConsent(bool granted) {
    world().prefs().setInt(kConsentKey, granted ? 1 : 0);
    trace({{"call", "consent"}, {"granted", granted}});
}

bool AdMediation::consent() const { return world().prefs().getInt(kConsentKey) == 1; }

void AdMediation::initialize() {
    initialized_ = true;
    trace({{"call", "initialize"}});
}

bool AdMediation::interstitialReady(const std::string&) const { return anyReady(); }

bool AdMediation::rewardedVideoReady() const { return anyReady() && !playing_; }

void AdMediation::showInterstitial(const std::string& network) {
    bool ready = interstitialReady(network);
    trace({{"call", "interstitial"}, {"network", network}, {"shown", ready}});
    // The trace reports a ready ad as shown even with panels off, but then no interstitial is
    // recorded and the game is not suspended, as no panel would offer a Close.
    if (!ready || !panelsWanted()) return;
    interstitial_ = network;
    panels().showInterstitial(network);
    suspendGameUnderAds();
}

void AdMediation::closeInterstitial() {
    if (!interstitial_) return;
    trace({{"call", "closed"}, {"ad", "interstitial"}, {"network", *interstitial_}});
    // The network is traced before this clears it, and the suspension is worked out afterwards; a
    // video still playing keeps the game suspended.
    interstitial_.reset();
    panels().hideInterstitial();
    suspendGameUnderAds();
}

void AdMediation::showRewardedVideo(RewardHandler onClosed) {
    bool ready = rewardedVideoReady();
    trace({{"call", "rewardedVideo"}, {"shown", ready}});
    if (!ready) return;
    // Mode and panel choice are fixed here for the whole video, so a setting changed while it
    // plays does not alter how it ends.
    playing_ = Playing{world().time().realTime, mode() == Mode::Fill, panelsWanted(), std::move(onClosed)};
    suspendGameUnderAds();
    if (!playing_->onPanel) return;
    panels().showVideo();
    showVideoCountdown();
}

void AdMediation::showVideoCountdown() {
    double left = kRewardSeconds - (world().time().realTime - playing_->startedAt);
    // Rounded up so the count does not show 0: with 4.2 s left it reads 5, with 0.1 s left 1. At
    // exactly 0 the line switches, matching the >= test in closeRewardedVideo.
    panels().setVideoLine(left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s"
                                   : playing_->mayComplete ? "Reward earned"
                                                           : "No reward: videos close early in this run");
}

void AdMediation::closeRewardedVideo() {
    if (!playing_ || !playing_->onPanel) return;
    bool watched = world().time().realTime - playing_->startedAt >= kRewardSeconds;
    bool completed = playing_->mayComplete && watched;
    trace({{"call", "closed"}, {"ad", "rewardedVideo"}, {"completed", completed}});
    panels().hideVideo();
    finishVideo(completed);
}

void AdMediation::finishVideo(bool completed) {
    // The state is moved out and cleared before the handler runs: rewardedVideoReady is false
    // while playing_ is set, so this order is what lets the handler start another video. The game
    // is also resumed by then, unless an interstitial is up.
    Playing closed = std::move(*playing_);
    playing_.reset();
    suspendGameUnderAds();
    trace({{"call", "rewardedClosed"}, {"completed", completed}});
    if (closed.onClosed) closed.onClosed(completed);
}

// A phone app is suspended under a full-screen ad; banners leave the game running.
void AdMediation::suspendGameUnderAds() { world().setSuspended(interstitial_.has_value() || playing_.has_value()); }

void AdMediation::showBanner(BannerPosition position, BannerSize size) {
    bannerShown_ = anyReady();
    banner_ = bannerPlace(position, size);
    trace({{"call", "topBannerShow"}, {"position", nameOf(position)}, {"size", nameOf(size)}, {"shown", bannerShown_}});
    showBannerPanels();
}

void AdMediation::hideBanner() {
    bannerShown_ = false;
    trace({{"call", "topBannerHide"}});
    showBannerPanels();
}

// Banner panels follow what the mediation shows, and all go when the panels are turned off.
void AdMediation::showBannerPanels() {
    bool wanted = panelsWanted();
    // Panels that were never built need no hiding, so they are not built for that; once built they
    // are still updated, which hides the banners when the setting goes off.
    if (!wanted && !panels_) return;
    auto rectangle = rectangleBanner();
    panels().showBanner(AdPanels::kTopBanner, wanted && bannerShown_, banner_.topLeft, banner_.size);
    panels().showBanner(AdPanels::kRectangleBanner, wanted && rectangle.has_value(),
                        rectangle ? rectangle->topLeft : Vec2{}, rectangle ? rectangle->size : Vec2{});
}

void AdMediation::loadRectangleBanner(Vec2 topLeft, Vec2 size) {
    rectangleShown_ = false;
    rectangle_.reset();
    bool filled = anyReady();
    trace({{"call", "bannerRequest"}, {"x", topLeft.x}, {"y", topLeft.y}, {"width", size.x}, {"height", size.y},
           {"filled", filled}});
    if (!filled) return;
    rectangle_ = Rect{topLeft, size};
    // A request at 10.0 s becomes visible in the first frame at or after 10.25 s; until then
    // rectangleBanner() returns nothing.
    rectangleLoadsAt_ = world().time().realTime + kPlaySeconds;
    showBannerPanels();
}

void AdMediation::hideRectangleBanner() {
    bool held = rectangle_.has_value();
    rectangle_.reset();
    rectangleShown_ = false;
    trace({{"call", "bannerHide"}, {"held", held}});
    showBannerPanels();
}

void AdMediation::debugText(const std::string& line) {
    if (debug) debugText_ = line;
    trace({{"call", "debugText"}, {"text", line}, {"shown", debug}});
}

// Reports arrive on the main thread in a later frame, in real time, so a paused game gets them too.
void AdMediation::onFrame() {
    double now = world().time().realTime;
    if (rectangle_ && !rectangleShown_ && now >= rectangleLoadsAt_) rectangleShown_ = true;
    showBannerPanels();
    if (!playing_) return;
    // On a panel the video waits for the player's close; otherwise it finishes 0.25 s after its
    // start and completes by mode alone, without the 5 s watch.
    if (playing_->onPanel) showVideoCountdown();
    else if (now >= playing_->startedAt + kPlaySeconds) finishVideo(playing_->mayComplete);
}

}  // namespace zb

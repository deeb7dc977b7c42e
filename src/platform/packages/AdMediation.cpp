#include "platform/packages/AdMediation.hpp"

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
    trace({{"call", "interstitial"}, {"network", network}, {"shown", interstitialReady(network)}});
}

void AdMediation::showRewardedVideo(RewardHandler onClosed) {
    bool ready = rewardedVideoReady();
    trace({{"call", "rewardedVideo"}, {"shown", ready}});
    if (!ready) return;
    playing_ = Playing{world().time().realTime + kPlaySeconds, mode() == Mode::Fill, std::move(onClosed)};
}

void AdMediation::showBanner(BannerPosition position, BannerSize size) {
    bannerShown_ = anyReady();
    trace({{"call", "topBannerShow"}, {"position", nameOf(position)}, {"size", nameOf(size)}, {"shown", bannerShown_}});
}

void AdMediation::hideBanner() {
    bannerShown_ = false;
    trace({{"call", "topBannerHide"}});
}

void AdMediation::loadRectangleBanner(Vec2 topLeft, Vec2 size) {
    rectangleShown_ = false;
    rectangle_.reset();
    bool filled = anyReady();
    trace({{"call", "bannerRequest"}, {"x", topLeft.x}, {"y", topLeft.y}, {"width", size.x}, {"height", size.y},
           {"filled", filled}});
    if (!filled) return;
    rectangle_ = Rect{topLeft, size};
    rectangleLoadsAt_ = world().time().realTime + kPlaySeconds;
}

void AdMediation::hideRectangleBanner() {
    bool held = rectangle_.has_value();
    rectangle_.reset();
    rectangleShown_ = false;
    trace({{"call", "bannerHide"}, {"held", held}});
}

void AdMediation::debugText(const std::string& line) {
    if (debug) debugText_ = line;
    trace({{"call", "debugText"}, {"text", line}, {"shown", debug}});
}

// Reports arrive on the main thread in a later frame, in real time, so a paused game gets them too.
void AdMediation::onFrame() {
    double now = world().time().realTime;
    if (rectangle_ && !rectangleShown_ && now >= rectangleLoadsAt_) rectangleShown_ = true;
    if (!playing_ || now < playing_->closesAt) return;
    Playing closed = std::move(*playing_);
    playing_.reset();
    trace({{"call", "rewardedClosed"}, {"completed", closed.completed}});
    if (closed.onClosed) closed.onClosed(closed.completed);
}

}  // namespace zb

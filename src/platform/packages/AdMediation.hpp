#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/services/Trace.hpp"

namespace zb {

class World;

// The ad mediation, simulated: no network, no SDK. Which ads are "ready" follows the run setting
// "ads": "fill" (every ad ready), "none" (nothing ready: nothing shown, no handler called) or
// "close-early" (rewarded videos are closed before their end). Every call is traced as
// {"type":"ad","call":...}. One per world, on its own object kept across scene loads. The user's
// consent is the package's own entry in the game's preferences store, so it outlives the run.
class AdMediation : public Behaviour {
public:
    enum class Mode { Fill, None, CloseEarly };
    enum class BannerPosition { Top, Bottom };
    enum class BannerSize { Standard, Smart, Adaptive };
    struct Rect {
        Vec2 topLeft, size;
    };
    using RewardHandler = std::function<void(bool completed)>;

    // Real seconds a simulated ad takes to play or load before it reports back.
    static constexpr double kPlaySeconds = 0.25;
    // The package's entry in the preferences store; no game code reads or writes it.
    static constexpr const char* kConsentKey = "AdMediationConsent";

    // The world's mediation, created on first use.
    static AdMediation& of(World& world);
    // Without creating one: for calls that have nothing to do when no ad was ever asked for.
    static AdMediation* find(const World& world);

    Mode mode() const;

    void setConsent(bool granted);
    bool consent() const;
    void initialize();
    bool initialized() const { return initialized_; }

    bool interstitialReady(const std::string& network) const;
    bool rewardedVideoReady() const;
    // Shows at once when ready; no close report.
    void showInterstitial(const std::string& network);
    // When ready, plays a video and calls `onClosed` once, a little later, with true when it was
    // watched to the end. Nothing ready, or a video already playing: nothing shown, never called.
    void showRewardedVideo(RewardHandler onClosed);
    bool rewardedVideoPlaying() const { return playing_.has_value(); }

    void showBanner(BannerPosition position, BannerSize size);
    void hideBanner();
    bool bannerShown() const { return bannerShown_; }

    // A banner of a given size at a given place (reference units): any one held is discarded,
    // the new one shows once loaded.
    void loadRectangleBanner(Vec2 topLeft, Vec2 size);
    void hideRectangleBanner();
    std::optional<Rect> rectangleBanner() const { return rectangleShown_ ? rectangle_ : std::nullopt; }

    // The debug writer's line shows on screen only while `debug` is on.
    bool debug = false;
    void debugText(const std::string& line);
    std::string shownDebugText() const { return debug ? debugText_ : std::string(); }

    void onFrame() override;

private:
    struct Playing {
        double closesAt;
        bool completed;
        RewardHandler onClosed;
    };
    void trace(nlohmann::json event) const;
    bool anyReady() const { return mode() != Mode::None; }

    bool initialized_ = false;
    bool bannerShown_ = false;
    std::optional<Playing> playing_;
    std::optional<Rect> rectangle_;
    double rectangleLoadsAt_ = 0;
    bool rectangleShown_ = false;
    std::string debugText_;
};

}  // namespace zb

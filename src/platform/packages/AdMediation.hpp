#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/packages/AdPanels.hpp"
#include "platform/services/Trace.hpp"

namespace zb {

class World;

// The ad mediation, simulated: no network, no SDK. Which ads are "ready" follows the run setting
// "ads": "fill" (every ad ready), "none" (nothing ready: nothing shown, no handler called) or
// "close-early" (rewarded videos are closed before their end). Every call is traced as
// {"type":"ad","call":...}. With the setting "ad-panels" = "on" (the desktop window) each ad shows
// as a panel (AdPanels): interstitials and videos stay until the player taps their "Close", traced
// as {"call":"closed",...}; a video is watched to the end once kRewardSeconds of real time have
// passed on its panel. Off, nothing is shown and videos close by themselves. While a full-screen
// ad is up the game is suspended (World::setSuspended). One per world, on its
// own object kept across scene loads. The user's consent is the package's own entry in the game's
// preferences store, so it outlives the run.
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
    // Real seconds a video's panel must stay open for the video to count as watched.
    static constexpr double kRewardSeconds = 5;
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
    // Shows at once when ready; no close report to the caller.
    void showInterstitial(const std::string& network);
    bool interstitialShown() const { return interstitial_.has_value(); }
    // When ready, plays a video and calls `onClosed` once, when it closes, with true when it was
    // watched to the end. Nothing ready, or a video already playing: nothing shown, never called.
    void showRewardedVideo(RewardHandler onClosed);
    bool rewardedVideoPlaying() const { return playing_.has_value(); }
    // The player's "Close" on the panels.
    void closeInterstitial();
    void closeRewardedVideo();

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
        double startedAt;
        bool mayComplete;  // false when the mode closes videos early
        bool onPanel;      // closed by the player; otherwise by itself after kPlaySeconds
        RewardHandler onClosed;
    };
    void trace(nlohmann::json event) const;
    bool anyReady() const { return mode() != Mode::None; }
    bool panelsWanted() const;
    // The panels, built with the first ad shown while they are wanted.
    AdPanels& panels();
    void finishVideo(bool completed);
    void showVideoCountdown();
    void suspendGameUnderAds();
    void showBannerPanels();

    bool initialized_ = false;
    bool bannerShown_ = false;
    Rect banner_;
    std::optional<std::string> interstitial_;  // the network whose panel is open
    std::optional<Playing> playing_;
    std::optional<Rect> rectangle_;
    double rectangleLoadsAt_ = 0;
    bool rectangleShown_ = false;
    std::string debugText_;
    std::optional<AdPanels> panels_;
    // The "ad-panels" setting as last read, asked every frame: read again once a setting changed.
    mutable bool panelsWanted_ = false;
    mutable std::optional<uint64_t> panelsReadAt_;  // the settings' revision then
};

}  // namespace zb

#pragma once
#include <functional>
#include <string>

#include "platform/math/Vec2.hpp"

namespace zb {

class SceneObject;

// What the simulated ads look like in a window: each ad is a canvas of its own under the
// mediation's kept object, drawn over every game canvas, built the first time it shows and then
// only shown and hidden. The full-screen panels take every tap until their "Close" is tapped;
// banners are pictures only, so the game's buttons under them keep working.
class AdPanels {
public:
    // Above every game canvas; a video draws over an interstitial, both over the banners.
    static constexpr int kBannerOrder = 1000, kInterstitialOrder = 1001, kVideoOrder = 1002;
    static constexpr const char* kInterstitial = "adPanel";
    static constexpr const char* kVideo = "videoPanel";
    static constexpr const char* kTopBanner = "topBanner";
    static constexpr const char* kRectangleBanner = "rectangleBanner";

    AdPanels(SceneObject& holder, std::function<void()> onInterstitialClose, std::function<void()> onVideoClose)
        : holder_(holder), onInterstitialClose_(std::move(onInterstitialClose)), onVideoClose_(std::move(onVideoClose)) {}

    void showInterstitial(const std::string& network);
    void hideInterstitial() { hide(kInterstitial); }
    void showVideo();
    void setVideoLine(const std::string& line);
    void hideVideo() { hide(kVideo); }
    // The banner panel of that name is shown at that place while `shown`.
    void showBanner(const char* name, bool shown, Vec2 topLeft, Vec2 size);

private:
    SceneObject& fullScreen(const char* name, int sortOrder, const std::function<void()>& onClose);
    void hide(const char* name);

    SceneObject& holder_;
    std::function<void()> onInterstitialClose_, onVideoClose_;
};

}  // namespace zb

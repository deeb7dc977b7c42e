#pragma once
#include <functional>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"

namespace zb {
class AdMediation;
}

// The game's single entry to the ad mediation: interstitials by network, the top banner and
// rewarded videos, whose completion skips a level. One instance lives across scene loads.
class Allads : public zb::Behaviour {
public:
    static zb::Ref<Allads> instance;
    bool mStartAppInitialized = false;

    void onCreate() override;
    void onStart() override;

    void AdmobInt();
    void FbIntAd();
    void ChartBoostIntAd();
    void ApplovinAd();
    void VideoNetworkIntAd();
    void ShowRewardedVideo();
    // A rewarded video whose outcome is the caller's own (the garage's unlock), never a skip.
    void ShowRewardedVideoFor(std::function<void(bool completed)> onClosed);
    void AdmobBannershow();
    void AdmobBannerHide();
    void restart();
    // Completion handler of a rewarded video: a video watched to the end pays a waiting level skip.
    void CompleteMethod(bool completed);

private:
    zb::AdMediation& mediation() const;
    void showVideo(std::function<void(bool completed)> outcome);
    void writeClosedLine(bool completed);
    void dropWaitingSkip();
};

#pragma once
#include <chrono>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/services/LocalClock.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

// Free coins every few minutes within one run: a single panel kept across scene loads, seen only
// on the main menu.
class TimeReward : public zb::Behaviour {
public:
    int timeInMinutes = 10;
    zb::Ref<zb::Text> score;
    zb::Ref<zb::Button> claimButtom;
    zb::Ref<zb::Text> displayText;
    int rewardCoins = 50;
    zb::DateTime targetTime;
    std::chrono::seconds remainingTime{};
    zb::Ref<zb::Text> coinText;
    static zb::Ref<TimeReward> instance;

    void onCreate() override;
    void onFrame() override;
    void ClaimReward();

private:
    std::chrono::seconds untilDue() const;
};

#pragma once
#include <chrono>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/services/LocalClock.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

enum class myEnum { InternetTime = 0, DeviceTime = 1 };

// The daily reward: a seven-day ladder of coins, one claim a day, with a 24-hour countdown.
class DailyRewardManage : public zb::Behaviour {
public:
    static constexpr int kLadderDays = 7;

    myEnum mode = myEnum::DeviceTime;
    zb::Ref<zb::Image> myImage;
    zb::DateTime dateFixed;
    zb::DateTime currentTime;
    std::chrono::seconds remainingTime{};
    float timeRemaining = 0;
    zb::Ref<zb::Text> timer;
    zb::Ref<zb::SceneObject> DayCoin;
    zb::Ref<zb::Text> coinText;
    zb::Ref<zb::Text> scoreText;

    void onStart() override;
    void onFrame() override;
    void AvailDailyReward();

private:
    zb::DateTime now() const;
    void setNextClaim(const zb::DateTime& at);
    void startCountdown();
    void showCountdown();
    void offerDay(int day);
    int claimedDays();
    void setDayButton(int index, bool offered);
    bool due() const;

    bool firstDayOffered_ = false;  // a cycle's first day is open at start, countdown or not
};

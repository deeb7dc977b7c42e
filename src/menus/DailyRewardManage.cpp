#include "menus/DailyRewardManage.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "menus/SavedKeys.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Button.hpp"

namespace {
const zb::Operations::Register<DailyRewardManage> kOps{"DailyRewardManage",
                                                       {{"AvailDailyReward", &DailyRewardManage::AvailDailyReward}}};

// "A day later" is one rule for the first start and every claim, whichever clock mode is set:
// 24 hours of elapsed time on the device's local clock (not the same hour of the next calendar
// day, which a change to or from summer time makes 23 or 25 hours).
constexpr long long kOneDaySeconds = 86400;

constexpr std::array<int, DailyRewardManage::kLadderDays> kLadder{100, 200, 300, 400, 500, 600, 1000};

std::chrono::seconds between(const zb::DateTime& from, const zb::DateTime& to) {
    return std::chrono::seconds(static_cast<long long>(to.toLocal() - from.toLocal()));
}
}  // namespace

// Both modes read the device's local clock: there is no time service to ask.
zb::DateTime DailyRewardManage::now() const { return world().clock().now(); }

void DailyRewardManage::onStart() {
    zb::Preferences& prefs = world().prefs();
    if (prefs.hasKey(SavedKeys::Year)) {
        dateFixed = {prefs.getInt(SavedKeys::Year), prefs.getInt(SavedKeys::Month), prefs.getInt(SavedKeys::Day),
                     prefs.getInt(SavedKeys::Hour), prefs.getInt(SavedKeys::Minute), prefs.getInt(SavedKeys::Second)};
    } else {
        setNextClaim(now().addSeconds(kOneDaySeconds));
    }
    startCountdown();
    for (int i = 0; i < kLadderDays; ++i) setDayButton(i, false);
    firstDayOffered_ = claimedDays() == 0;
    if (firstDayOffered_) setDayButton(0, true);
}

void DailyRewardManage::onFrame() {
    zb::Image* fill = myImage.get();
    if (fill && fill->fillAmount() > 0) showCountdown();
    if (!fill || fill->fillAmount() <= 0) offerDay(claimedDays());  // the frame the countdown ends too
}

void DailyRewardManage::AvailDailyReward() {
    if (!due()) {
        world().log().write("Daily reward not due yet");
        return;
    }
    setNextClaim(now().addSeconds(kOneDaySeconds));
    startCountdown();
    zb::Preferences& prefs = world().prefs();
    int d = claimedDays();
    int coins = kLadder[d];
    prefs.setInt(SavedKeys::TotalScore, addCoins(prefs.getInt(SavedKeys::TotalScore), coins));
    if (zb::Text* t = coinText.get()) t->text = "You Got " + std::to_string(coins) + " Free Coins!";
    if (zb::Text* t = scoreText.get()) t->text = std::to_string(prefs.getInt(SavedKeys::TotalScore));
    prefs.setInt(SavedKeys::Days, d + 1);
    for (int i = 0; i < kLadderDays; ++i) setDayButton(i, false);
    firstDayOffered_ = false;
    if (prefs.getInt(SavedKeys::Days) == kLadderDays) prefs.deleteKey(SavedKeys::Days);
}

void DailyRewardManage::setNextClaim(const zb::DateTime& at) {
    dateFixed = at;
    zb::Preferences& prefs = world().prefs();
    prefs.setInt(SavedKeys::Year, at.year);
    prefs.setInt(SavedKeys::Month, at.month);
    prefs.setInt(SavedKeys::Day, at.day);
    prefs.setInt(SavedKeys::Hour, at.hour);
    prefs.setInt(SavedKeys::Minute, at.minute);
    prefs.setInt(SavedKeys::Second, at.second);
}

void DailyRewardManage::startCountdown() {
    currentTime = now();
    remainingTime = between(currentTime, dateFixed);
    timeRemaining = static_cast<float>(remainingTime.count());
    if (zb::Image* fill = myImage.get()) fill->setFillAmount(timeRemaining / kOneDaySeconds);
}

// The fill follows the same clock as the text, so a clock moved on brings the next day at once.
void DailyRewardManage::showCountdown() {
    remainingTime = std::max(between(now(), dateFixed), std::chrono::seconds(0));
    long long s = remainingTime.count();
    if (zb::Image* fill = myImage.get()) fill->setFillAmount(static_cast<float>(s) / kOneDaySeconds);
    if (zb::Text* t = timer.get())
        t->text = std::to_string(s / 3600) + " : " + std::to_string(s / 60 % 60) + " : " + std::to_string(s % 60);
}

// Once the countdown is over, the button of the next day in the ladder comes alive, day 1 too.
void DailyRewardManage::offerDay(int day) {
    zb::SceneObject* days = DayCoin.get();
    if (!days) return;
    for (int i = 0; i < days->transform().childCount(); ++i) setDayButton(i, i == day);
}

// Days claimed in this cycle; a value no ladder has starts the ladder again.
int DailyRewardManage::claimedDays() {
    zb::Preferences& prefs = world().prefs();
    int d = prefs.getInt(SavedKeys::Days);
    if (d >= 0 && d < kLadderDays) return d;
    world().log().write("Daily reward: Days " + std::to_string(d) + " is not a day of the ladder; day 1 again");
    prefs.deleteKey(SavedKeys::Days);
    return 0;
}

void DailyRewardManage::setDayButton(int index, bool offered) {
    zb::SceneObject* days = DayCoin.get();
    zb::SceneObject* day = days ? days->transform().child(index) : nullptr;
    if (!day) return;
    if (auto* b = day->get<zb::Button>()) b->interactable = offered;
    if (auto* a = day->get<zb::Animator>()) a->setEnabled(offered);
}

bool DailyRewardManage::due() const { return firstDayOffered_ || between(now(), dateFixed).count() <= 0; }

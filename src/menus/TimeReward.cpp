/*
 * Counts down to a free grant of coins and pays it when claimed. onCreate decides which object is
 * the one instance and sets the first due time, onFrame redraws the balance, the countdown and the
 * button, and ClaimReward pays and starts the next wait. Both take the wait from untilDue and the
 * balance from the preferences.
 */
#include "menus/TimeReward.hpp"

#include <string>

#include "menus/SavedKeys.hpp"
#include "platform/core/Operations.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"

zb::Ref<TimeReward> TimeReward::instance;

namespace {
// Without this, an instance left from before the reset could make a new panel take itself for a
// duplicate.
const zb::World::StaticReset kReset{[] { TimeReward::instance = nullptr; }};
const zb::Operations::Register<TimeReward> kOps{"TimeReward", {{"ClaimReward", &TimeReward::ClaimReward}}};

constexpr const char* kMenuScene = "MainMenu";

// The parts are not padded: 125 seconds give "2 : 5" and 3725 give "1 : 2 : 5".
std::string twoOrThreeParts(long long s) {
    std::string minutesSeconds = std::to_string(s / 60 % 60) + " : " + std::to_string(s % 60);
    return s >= 3600 ? std::to_string(s / 3600) + " : " + minutesSeconds : minutesSeconds;
}
}  // namespace

// Settled as the object is created, so that the copy a later menu load brings never draws or
// takes a tap, not even for a frame.
void TimeReward::onCreate() {
    if (instance && instance.get() != this) {
        if (zb::Canvas* canvas = object().get<zb::Canvas>()) canvas->setEnabled(false);
        setEnabled(false);
        world().destroy(object());
        return;
    }
    instance = this;
    // The first reward also takes a full wait, 600 seconds for 10 minutes. The LL makes the
    // product long long, so many minutes cannot overflow an int.
    targetTime = world().clock().now().addSeconds(timeInMinutes * 60LL);
    world().keepAcrossLoads(object());
}

void TimeReward::onFrame() {
    const int balance = world().prefs().getInt(SavedKeys::TotalScore);
    if (zb::Text* t = score.get()) t->text = std::to_string(balance);
    // The canvas is switched rather than the object, so this method keeps running and can turn it
    // on again.
    if (zb::Canvas* canvas = object().get<zb::Canvas>()) canvas->setEnabled(world().scenes().activeName() == kMenuScene);
    remainingTime = untilDue();
    if (remainingTime.count() <= 0) {
        if (zb::Button* b = claimButtom.get()) b->interactable = true;
        if (zb::Text* t = displayText.get()) t->text = "Claim " + std::to_string(rewardCoins) + " coins: ➠";
    } else if (zb::Text* t = displayText.get()) {
        t->text = twoOrThreeParts(remainingTime.count());  // hours only once there are any
    }
}

void TimeReward::ClaimReward() {
    // Checked here as well as through the button, which nothing in this class disables before the
    // first claim.
    if (untilDue().count() > 0) {
        world().log().write("Free coins not due yet");
        return;
    }
    // The new wait runs from the claim, not from the old due time, so time left unclaimed earns
    // nothing extra.
    targetTime = world().clock().now().addSeconds(timeInMinutes * 60LL);
    zb::Preferences& prefs = world().prefs();
    prefs.setInt(SavedKeys::TotalScore, addCoins(prefs.getInt(SavedKeys::TotalScore), rewardCoins));
    if (zb::Button* b = claimButtom.get()) b->interactable = false;
    if (zb::Text* t = coinText.get()) t->text = "You Got " + std::to_string(rewardCoins) + " Free Coins!";
    if (zb::Text* t = score.get()) t->text = std::to_string(prefs.getInt(SavedKeys::TotalScore));
}

// Negative once the due time has passed, so callers compare with 0 by order, not by equality.
std::chrono::seconds TimeReward::untilDue() const {
    return std::chrono::seconds(static_cast<long long>(targetTime.toLocal() - world().clock().now().toLocal()));
}

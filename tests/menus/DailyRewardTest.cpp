/*
 * Plays the menu's daily reward on a clock the tests set themselves, covering the seven-day
 * ladder, refused claims, stored progress and a change to summer time. The clock is set before the
 * menu opens, because the first start stores the next claim moment from it. Tests then advance the
 * clock, run a frame so the panel notices, and compare the buttons, texts and preferences.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "menus/DailyRewardManage.hpp"
#include "menus/MenuKit.hpp"
#include "platform/anim/Animator.hpp"

namespace {

constexpr int kLadder[] = {100, 200, 300, 400, 500, 600, 1000};

// The menu's daily panel on a set clock, in either clock mode.
struct Daily : MenuWorld, ::testing::WithParamInterface<myEnum> {
    DailyRewardManage* daily = nullptr;
    void start() {
        w.clock().set({2027, 3, 1, 9, 0, 0});
        openPastLoading();
        daily = w.findComponent<DailyRewardManage>();
        daily->mode = GetParam();
    }
    // Days count from 1 and children from 0, so the children of DayCoin must be in day order.
    zb::SceneObject& day(int k) { return *at("DayCoin").transform().child(k - 1); }
    // The days whose button takes taps, 1-based.
    std::vector<int> offered() {
        std::vector<int> out;
        for (int k = 1; k <= 7; ++k)
            if (day(k).get<zb::Button>()->interactable) out.push_back(k);
        return out;
    }
    void later(long long seconds) {
        w.clock().advance(seconds);
        w.frame(kStep);
    }
};

TEST_P(Daily, EightDaysOfTheLadderWithTheSeventhLeadingBackToDayOne) {
    start();
    EXPECT_EQ(offered(), std::vector<int>{1}) << "a fresh install offers day 1 at once";
    EXPECT_TRUE(day(1).get<zb::Animator>()->enabled());
    // rfind from position 0 tests for a prefix. The seconds are left open because they depend on
    // how long loading took.
    EXPECT_EQ(text("timer").rfind("23 : 59 : ", 0), 0u) << "about a day, behind the loading bar: " << text("timer");
    int total = 0;
    for (int claim = 0; claim < 8; ++claim) {
        // Claims 0 to 6 pay days 1 to 7, 3100 coins together; claim 7 wraps to day 1 and makes it
        // 3200.
        int k = claim % 7;
        ASSERT_EQ(offered(), std::vector<int>{k + 1}) << "claim " << claim;
        ASSERT_TRUE(w.ui().tapObject(day(k + 1)));
        total += kLadder[k];
        EXPECT_EQ(w.prefs().getInt("TotalScore"), total);
        EXPECT_EQ(text("DailyReward/coinText"), "You Got " + std::to_string(kLadder[k]) + " Free Coins!");
        EXPECT_EQ(text("scoreText"), std::to_string(total));
        EXPECT_TRUE(offered().empty());
        EXPECT_FALSE(day(k + 1).get<zb::Animator>()->enabled());
        later(23 * 3600);
        EXPECT_TRUE(offered().empty()) << "23 hours are not a day";
        // Called directly, since the button takes no taps now; the refusal must therefore come
        // from the claim itself.
        daily->AvailDailyReward();
        EXPECT_EQ(w.prefs().getInt("TotalScore"), total) << "a claim that is not due is refused";
        // Completes 24 hours since the claim, so the next round finds the following day on offer.
        later(3600);
    }
    EXPECT_TRUE(w.log().contains("Daily reward not due yet"));
    EXPECT_EQ(w.prefs().getInt("Days"), 1);
}

TEST_P(Daily, ADayCountNoLadderHasStartsTheLadderAgain) {
    // The ladder has seven days, so 9 fits none of them. It is written before start() so that the
    // menu finds it on opening.
    w.prefs().setInt("Days", 9);
    w.prefs().setInt("PrivacyPolicy", 1);
    start();
    EXPECT_EQ(offered(), std::vector<int>{1});
    EXPECT_FALSE(w.prefs().hasKey("Days"));
    ASSERT_TRUE(w.ui().tapObject(day(1)));
    EXPECT_EQ(w.prefs().getInt("TotalScore"), 100);
    EXPECT_EQ(w.prefs().getInt("Days"), 1);
}

TEST_P(Daily, ReopeningBeforeTheMomentKeepsTheCountdownAndAfterItOffersTheNextDay) {
    start();
    ASSERT_TRUE(w.ui().tapObject(day(1)));
    later(3600);
    w.scenes().loadNow("MainMenu");
    // Lets the loading bar finish. One hour of the 24 has passed, and loading takes a little more,
    // hence 22 hours 59.
    runFrames(w, LoadingCanvasMenu::kSteps + 1);
    EXPECT_TRUE(offered().empty());
    EXPECT_EQ(text("timer").rfind("22 : 59 : ", 0), 0u) << "counting on from the stored moment: " << text("timer");
    // Makes 24 hours in total. A single frame follows this reload, so day 2 is on offer without
    // waiting for loading.
    w.clock().advance(23 * 3600);
    w.scenes().loadNow("MainMenu");
    w.frame(kStep);
    EXPECT_EQ(offered(), std::vector<int>{2});
    EXPECT_EQ(at("myImage").get<zb::Image>()->fillAmount(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothClockModes, Daily, ::testing::Values(myEnum::InternetTime, myEnum::DeviceTime));

// A day later is 24 hours of elapsed time, on the first start as on a claim, across a change to
// summer time as on any other day.
struct SummerTime : MenuWorld {
    std::string saved;
    bool had = false;
    SummerTime() {
        // Copied into a string because setenv may invalidate the pointer. The flag keeps an unset
        // TZ apart from an empty one, so the destructor can restore either; TZ belongs to the
        // whole process and would otherwise reach later tests.
        if (const char* tz = std::getenv("TZ")) had = true, saved = tz;
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    ~SummerTime() override {
        if (had) setenv("TZ", saved.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    zb::DateTime nextClaim() {
        zb::Preferences& p = w.prefs();
        return {p.getInt("year"), p.getInt("month"), p.getInt("day"), p.getInt("hour"), p.getInt("minute"),
                p.getInt("second")};
    }
};

TEST_F(SummerTime, ADayLaterIsTwentyFourHoursOnTheFirstStartAndOnAClaim) {
    w.clock().set({2027, 3, 27, 12, 0, 0});  // the clocks go forward in the night that follows
    openPastLoading();
    // The night skips an hour, so 24 hours after noon the wall clock reads 13:00.
    EXPECT_EQ(nextClaim(), (zb::DateTime{2027, 3, 28, 13, 0, 0}));
    w.findComponent<DailyRewardManage>()->AvailDailyReward();
    // Subtracts converted times, which gives elapsed seconds; the wall clock readings alone would
    // differ by 25 hours.
    EXPECT_EQ(nextClaim().toLocal() - w.clock().now().toLocal(), 86400);
}

}  // namespace

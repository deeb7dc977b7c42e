/*
 * Plays whole levels in a LevelWorld and checks how an attempt ends: won, crashed or out of time.
 * A test starts a level, raises a signal by setting a field of the game manager (win, damage or a
 * short timer), then steps the clock to just before and just after each expected change. Results
 * are read from saved prefs, shown objects, analytics and ad calls, and a time scale of 0 marks
 * the pause that ends an outcome. TotalScore and failCounter are static, so they belong to no
 * single manager.
 */
#include <gtest/gtest.h>

#include "levels/LevelKit.hpp"

namespace {

// Level 7 (no cut-scene, 60 s): confirmed card, play running.
void playLevelSeven(LevelWorld& lw) {
    // Quests count from 0, so 6 is level 7.
    lw.start(6);
    lw.run(2.5);
    lw.gm.startOk();
}

TEST(GameManagerOutcome, WinPaysFiveHundredOnceSixSecondsLaterAndPauses) {
    LevelWorld lw;
    lw.w.prefs().setInt(SavedKeys::TotalScore, 100);
    playLevelSeven(lw);
    lw.gm.win = true;
    lw.frames(1);
    EXPECT_FALSE(lw.gm.win);
    EXPECT_TRUE(lw.gm.stopTime);
    for (const auto* hud : {&lw.gm.pauseButton, &lw.gm.infoBtn, &lw.gm.timerBackImage, &lw.gm.SprintBtn})
        EXPECT_FALSE(lw.shown(*hud));
    EXPECT_FALSE(lw.joystick().activated);
    EXPECT_FALSE(lw.gm.MainCamera->get<VehicleCamera>()->enabled());
    EXPECT_TRUE(lw.gm.MainCamera->get<SuccessCamera>()->enabled());
    float stopped = lw.gm.timer;

    lw.run(2);
    // If this restarted the wait, the payment would come about 8 s after the first signal and miss
    // the check at 6.1 s.
    lw.gm.win = true;  // a second signal, as the finish line gives one
    // Now 5.9 s after the first signal, just short of the payment; the next step of 0.2 s crosses
    // it.
    lw.run(3.9);
    EXPECT_EQ(lw.w.prefs().getInt(SavedKeys::TotalScore), 100);
    EXPECT_FALSE(lw.shown(lw.gm.winGameImage));
    EXPECT_FALSE(lw.shown(lw.gm.map));

    lw.run(0.2);
    EXPECT_EQ(lw.w.prefs().getInt(SavedKeys::TotalScore), 600);
    EXPECT_TRUE(lw.shown(lw.gm.winGameImage));
    EXPECT_EQ(lw.timeScale(), 1);

    // At about 7.1 s the pause has followed the payment by a second.
    lw.run(1);
    EXPECT_EQ(lw.timeScale(), 0);
    EXPECT_EQ(lw.analytics("Level Success7"), 1);
    EXPECT_EQ(lw.adCalls.back(), "bannerRequest");

    lw.run(10);
    EXPECT_EQ(lw.w.prefs().getInt(SavedKeys::TotalScore), 600);
    EXPECT_EQ(GameManager::TotalScore, 600);
    EXPECT_EQ(lw.analytics("Level Success7"), 1);
    EXPECT_EQ(lw.count(lw.adCalls, "interstitial AdMob"), 1);  // 1.5 s after the first signal
    // The countdown has stood still since the frame that took the win.
    EXPECT_FLOAT_EQ(lw.gm.timer, stopped);
}

TEST(GameManagerOutcome, AWinNearTheIntegerLimitStopsAtTheLimit) {
    LevelWorld lw;
    // Only 47 below INT32_MAX, so the prize of 500 cannot fit.
    lw.w.prefs().setInt(SavedKeys::TotalScore, 2147483600);
    playLevelSeven(lw);
    lw.gm.win = true;
    lw.run(7.1);
    EXPECT_EQ(lw.w.prefs().getInt(SavedKeys::TotalScore), INT32_MAX);
    EXPECT_EQ(GameManager::TotalScore, INT32_MAX);
}

TEST(Coins, AddingSaturatesAtTheIntegerLimits) {
    // The amount is 64 bits wide, and INT32_MAX + INT64_MAX overflows even a 64-bit sum, so
    // clamping after a plain addition would not be enough.
    struct Case { int32_t balance; int64_t amount; int32_t expected; };
    for (auto [balance, amount, expected] : {Case{100, 500, 600}, Case{INT32_MAX - 10, 500, INT32_MAX},
                                             Case{INT32_MAX, INT64_MAX, INT32_MAX}, Case{300, -200, 100},
                                             Case{INT32_MIN + 5, -500, INT32_MIN}, Case{0, INT64_MIN, INT32_MIN}})
        EXPECT_EQ(addCoins(balance, amount), expected) << balance << " + " << amount;
}

// However often and however close together the mission raises the win, one attempt pays once
// and asks for one interstitial: two raises 0.5 s apart, or B held for a second.
TEST(GameManagerOutcome, RepeatedWinSignalsPayAndCelebrateOnce) {
    for (bool holdB : {false, true}) {
        SCOPED_TRACE(holdB ? "B held" : "two raises");
        LevelWorld lw;
        playLevelSeven(lw);
        if (holdB) {
            lw.w.input().queueKey(zb::Key::B, true);
            lw.run(1);
            lw.w.input().queueKey(zb::Key::B, false);
        } else {
            lw.gm.win = true;
            lw.run(0.5);
            // A second sequence begun here would pay at about 6.5 s, before the pause at 7 s, and
            // the balance would read 1000.
            lw.gm.win = true;
        }
        lw.run(12);
        EXPECT_EQ(lw.w.prefs().getInt(SavedKeys::TotalScore), 500);
        EXPECT_EQ(lw.analytics("Level Success7"), 1);
        EXPECT_EQ(lw.count(lw.adCalls, "interstitial AdMob"), 1);
        EXPECT_EQ(lw.timeScale(), 0);
    }
}

TEST(GameManagerOutcome, WinsOfLevelsThreeAndSixUnlockTheirVehicle) {
    for (auto [quest, key] : {std::pair{2, SavedKeys::Car1}, std::pair{5, SavedKeys::Car2}}) {
        LevelWorld lw;
        lw.start(quest);
        lw.gm.win = true;
        lw.run(7.1);
        EXPECT_EQ(lw.w.prefs().getInt(key), 1) << key;
        // The other vehicle's key must be absent, not merely 0.
        EXPECT_EQ(lw.w.prefs().hasKey(quest == 2 ? SavedKeys::Car2 : SavedKeys::Car1), false);
    }
}

TEST(GameManagerOutcome, CrashShowsYouLoseThenTheFailPanel) {
    LevelWorld lw;
    playLevelSeven(lw);
    lw.gm.damage = true;
    lw.frames(1);
    EXPECT_FALSE(lw.gm.damage);
    EXPECT_TRUE(lw.shown(lw.gm.youLoose));
    zb::Animator& anim = lw.animator(*lw.walker);
    EXPECT_FALSE(anim.getBool("walk"));
    EXPECT_TRUE(anim.getBool("idle"));
    EXPECT_FALSE(lw.joystick().activated);
    EXPECT_TRUE(lw.gm.MainCamera->get<SuccessCamera>()->enabled());

    // The crash goes in steps: idle at once, crying after about 1 s, and the panel with the pause
    // after about 4 s.
    lw.run(1.05);
    EXPECT_FALSE(anim.getBool("idle"));
    EXPECT_TRUE(anim.getBool("cry"));
    EXPECT_FALSE(lw.shown(lw.gm.carDamageBackground));

    lw.run(3);
    EXPECT_TRUE(lw.shown(lw.gm.carDamageBackground));
    EXPECT_FALSE(lw.shown(lw.gm.skipLevel2));
    EXPECT_EQ(lw.timeScale(), 0);
    // A first failure leaves 2 here, the value at which the next failure offers a skip.
    EXPECT_EQ(GameManager::failCounter, 2);
    EXPECT_EQ(lw.analytics("Level Failed7"), 1);
    EXPECT_EQ(lw.adCalls.back(), "bannerRequest");
}

// Left on the instruction card, level 7 runs out of its 60 s set-up countdown.
TEST(GameManagerOutcome, TimeOverRunsSlowMotionThenTheFailPanelOncePerAttempt) {
    LevelWorld lw;
    lw.start(6);
    // About 0.7 s remain, shown as 00:01. The time-over starts within the next 0.3 s, before the
    // countdown reaches zero.
    lw.run(59.3);
    EXPECT_FALSE(lw.shown(lw.gm.timeUpImage));
    EXPECT_EQ(lw.gm.timeLeft->text, "00:01");
    // An index rather than an iterator, since later calls grow the list and may move its storage.
    size_t adsBefore = lw.adCalls.size();

    lw.run(0.3);
    EXPECT_TRUE(lw.shown(lw.gm.timeUpImage));
    EXPECT_TRUE(lw.gm.carloose);
    EXPECT_EQ(lw.timeScale(), 0.5f);
    EXPECT_TRUE(lw.gm.MainCamera->get<SuccessCamera>()->enabled());

    lw.run(3.8);  // 2 s of game time take 4 s of real time
    EXPECT_FALSE(lw.shown(lw.gm.timesupBackground));
    lw.run(0.2);
    EXPECT_TRUE(lw.shown(lw.gm.timesupBackground));
    EXPECT_EQ(lw.timeScale(), 0);
    EXPECT_EQ(GameManager::failCounter, 2);

    // Resuming lets any waiting step run: there must be none.
    lw.gm.pauseMenu();
    lw.gm.resumeGame();
    // Longer than the whole time-over sequence, so a second one would show up in the log and
    // analytics counts.
    lw.run(6);
    EXPECT_EQ(lw.count(lw.w.log().lines(), "7is not win"), 1);
    EXPECT_EQ(lw.w.log().lines().size(), 1u);
    EXPECT_EQ(lw.analytics("Level Failed7"), 1);
    EXPECT_FALSE(lw.shown(lw.gm.SkipLevel));
    std::vector<std::string> sinceTimeOver(lw.adCalls.begin() + adsBefore, lw.adCalls.end());
    EXPECT_EQ(lw.count(sinceTimeOver, "bannerRequest"), 2);  // the time-over's and the pause's
}

// Two outcomes side by side: whichever sequence pauses the game first decides the panel, and
// a celebration cut short pays nothing.
TEST(GameManagerOutcome, OverlappingOutcomesShowOnlyTheFirstToPause) {
    struct Case {
        const char* name;
        float timeLeft;  // countdown when the first signal comes
        bool win;        // a win first (1 s later a crash, if `crash`); otherwise a crash at once
        bool crash;
        GameManager::ObjectRef GameManager::*panel;
    };
    // The waits run in game time, so slow motion stretches them all alike. With 2 s left, the
    // time-over starts after about 1.5 s and needs 2 s more, 3.5 in all, beating the crash's 4. A
    // crash 1 s after a win pauses at 5 s, before the payment at 6. The 100 s timer keeps the
    // time-over out of that case.
    const Case cases[] = {
        {"crash in the last 2.5 s", 2, false, true, &GameManager::timesupBackground},
        {"win during the slow motion", 0.4f, true, false, &GameManager::timesupBackground},
        {"crash 1 s after a win", 100, true, true, &GameManager::carDamageBackground},
    };
    const auto panels = {&GameManager::timesupBackground, &GameManager::carDamageBackground,
                         &GameManager::winGameImage};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld lw;
        playLevelSeven(lw);
        lw.gm.timer = c.timeLeft;
        if (c.win) {
            // Lets the 0.4 s countdown start its slow motion before the win is raised.
            lw.frames(2);
            lw.gm.win = true;
            lw.run(1);
        }
        lw.gm.damage = c.crash;
        // Even at half speed a win's 7 s would be over in 14 s, so a celebration still running
        // would be seen.
        lw.run(15);
        EXPECT_EQ(lw.timeScale(), 0);
        // Checks all three panels, so the expected one must be shown alone.
        for (auto panel : panels) EXPECT_EQ(lw.shown(lw.gm.*panel), panel == c.panel);
        EXPECT_FALSE(lw.w.prefs().hasKey(SavedKeys::TotalScore));
        EXPECT_EQ(lw.analytics("Level Success7"), 0);
        EXPECT_EQ(lw.analytics("Level Failed7"), 1);
        EXPECT_EQ(GameManager::failCounter, 2);
    }
}

// One way to fail: the skip offer, and the plain panel held back until the offer is declined.
struct SkipCase {
    const char* outcome;
    GameManager::ObjectRef GameManager::*offer;
    GameManager::ObjectRef GameManager::*panel;
};

// After an earlier failure, either outcome offers the skip; declining shows the plain panel.
TEST(GameManagerFailure, SecondFailureOffersTheSkipOfItsKind) {
    const SkipCase cases[] = {{"crash", &GameManager::skipLevel2, &GameManager::carDamageBackground},
                              {"time-over", &GameManager::SkipLevel, &GameManager::timesupBackground}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        LevelWorld lw;
        GameManager::failCounter = 2;
        playLevelSeven(lw);
        if (c.offer == &GameManager::skipLevel2) lw.gm.damage = true;
        else lw.gm.timer = 0.4f;
        // Enough for either outcome: both reach their pause about 4 s after they begin.
        lw.run(4.5);
        EXPECT_EQ(lw.timeScale(), 0);
        EXPECT_TRUE(lw.shown(lw.gm.*c.offer));
        EXPECT_FALSE(lw.shown(lw.gm.*c.panel));
        EXPECT_EQ(GameManager::failCounter, 2);

        // No frame runs before the checks, so the swap must happen within the call, with the game
        // still paused.
        lw.gm.NoSkip();
        EXPECT_FALSE(lw.shown(lw.gm.*c.offer));
        EXPECT_TRUE(lw.shown(lw.gm.*c.panel));
        EXPECT_EQ(lw.timeScale(), 0);
    }
}

TEST(GameManagerFailure, NextLevelClearsTheFailureMemoryAndAdvancesProgress) {
    LevelWorld lw;
    GameManager::failCounter = 2;
    lw.w.prefs().setInt(SavedKeys::SavedQuest, 3);
    playLevelSeven(lw);
    // Drops the calls made during set-up, so the exact comparison below covers nextLevel alone.
    lw.adCalls.clear();
    lw.gm.nextLevel();
    EXPECT_EQ(GameManager::failCounter, 1);
    EXPECT_EQ(lw.w.prefs().getInt(SavedKeys::Quest), 7);
    // Saved progress rises from 3 to the quest just opened, 7, which is level 8.
    EXPECT_EQ(lw.w.prefs().getInt(SavedKeys::SavedQuest), 7);
    EXPECT_EQ(lw.adCalls, std::vector<std::string>{"bannerHide"});
    lw.frames(1);
    EXPECT_EQ(lw.w.scenes().activeName(), "Loading");
}

}  // namespace

/*
 * Tests the free coins panel, a single instance that outlives scene changes and keeps one
 * countdown going. The tests move the world's clock forward by hand and let a frame run so that
 * the panel updates its text and button, then claim. Time and the saved "TotalScore" are what a
 * claim depends on and changes.
 */
#include <gtest/gtest.h>

#include "menus/MenuKit.hpp"
#include "menus/TimeReward.hpp"
#include "platform/ui/Canvas.hpp"

namespace {

struct FreeCoins : MenuWorld {
    TimeReward* reward() { return TimeReward::instance.get(); }
    std::string display() { return reward()->displayText->text; }
    bool drawn() {
        // Compares objects and not names, so a second panel would not be mistaken for the
        // surviving one; panelsDrawn() counts by name to catch just such a copy.
        for (const auto& e : w.ui().drawList())
            if (e.object == &reward()->object()) return true;
        return false;
    }
    int panelsDrawn() {
        int n = 0;
        for (const auto& e : w.ui().drawList()) n += e.object->name() == "TimeReward";
        return n;
    }
};

TEST_F(FreeCoins, OnePanelCountsOnAcrossScenesAndShowsOnlyOnTheMenu) {
    w.clock().set({2027, 3, 1, 9, 0, 0});
    openPastLoading();
    TimeReward* first = reward();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(drawn());
    w.scenes().loadNow("CrazylevelScene");
    w.frame(kStep);
    EXPECT_FALSE(drawn()) << "seen only on the menu";
    w.clock().advance(5 * 60);
    w.scenes().load("MainMenu");
    // Checked after each frame, because a copy drawn for a single frame would be missed by a look
    // at the end.
    for (int i = 0; i < 3; ++i) {
        w.frame(kStep);
        EXPECT_LE(panelsDrawn(), 1) << "the copy a menu load brings never draws, frame " << i;
    }
    EXPECT_EQ(reward(), first);
    EXPECT_EQ(w.findComponents<TimeReward>(true).size(), 1u);
    // rfind from position 0 tests for a prefix, which leaves the seconds open.
    EXPECT_EQ(display().rfind("4 : ", 0), 0u) << "the same countdown, continued: " << display();
}

TEST_F(FreeCoins, AClaimPaysWhatTheMessageSaysAndOnlyWhenDue) {
    openPastLoading();
    // Set by the test so that the label, the message and the payout must all follow this field.
    reward()->rewardCoins = 75;
    EXPECT_FALSE(reward()->claimButtom->interactable);
    // Called past the disabled button: the method has to refuse by itself when nothing is due.
    reward()->ClaimReward();
    EXPECT_TRUE(w.log().contains("Free coins not due yet"));
    EXPECT_EQ(w.prefs().getInt("TotalScore"), 0);

    w.clock().advance(reward()->timeInMinutes * 60);
    w.frame(kStep);
    EXPECT_EQ(display(), "Claim 75 coins: ➠");
    ASSERT_TRUE(w.ui().tapObject(reward()->claimButtom->object()));
    EXPECT_EQ(w.prefs().getInt("TotalScore"), 75);
    EXPECT_EQ(reward()->coinText->text, "You Got 75 Free Coins!");
    EXPECT_EQ(reward()->score->text, "75");
    EXPECT_FALSE(reward()->claimButtom->interactable);
    // The first claim starts a new countdown, so the second comes too early.
    reward()->ClaimReward();
    EXPECT_EQ(w.prefs().getInt("TotalScore"), 75) << "twice in a row is refused";
}

TEST_F(FreeCoins, ACountdownOverAnHourShowsItsHours) {
    openPastLoading();
    struct Case {
        long long seconds;
        const char* shown;
    };
    // 3725 is 1 hour, 2 minutes and 5 seconds. Below an hour the first part is dropped, so 3599
    // shows two; zeros inside stay, and no part is padded.
    for (Case c : {Case{3725, "1 : 2 : 5"}, {3599, "59 : 59"}, {65, "1 : 5"}, {7200, "2 : 0 : 0"}}) {
        reward()->targetTime = w.clock().now().addSeconds(c.seconds);
        w.frame(kStep);
        EXPECT_EQ(display(), c.shown) << c.seconds;
    }
}

}  // namespace

/*
 * Checks how a won level moves the saved progress on, and what a reset takes back.
 */
#include <gtest/gtest.h>

#include "core/CoreKit.hpp"
#include "menus/CLProgress.hpp"
#include "menus/SavedKeys.hpp"

namespace {

TEST(Progress, UpdateLevelAdvancesQuestAndOnlyRaisesSavedQuest) {
    struct Case {
        int savedQuestBefore;  // -1: never written
        int wonIndex;
        int questAfter, savedQuestAfter;
    };
    // Quest becomes the won index plus 1, and SavedQuest the larger of that and its old value.
    // Winning level 2 again with SavedQuest at 7 gives Quest 3 and leaves 7, so a replay locks
    // nothing; a key never written counts as 0.
    for (const Case& c : {Case{-1, 0, 1, 1}, Case{2, 2, 3, 3}, Case{7, 2, 3, 7}, Case{3, 3, 4, 4}, Case{10, 10, 11, 11}}) {
        SCOPED_TRACE(testing::Message() << "SavedQuest " << c.savedQuestBefore << ", won " << c.wonIndex);
        zb::World w;
        if (c.savedQuestBefore >= 0) w.prefs().setInt(SavedKeys::SavedQuest, c.savedQuestBefore);
        auto& progress = w.create("GameManager").add<CLProgress>();
        progress.updateLevel(SavedKeys::Quest, c.wonIndex);
        EXPECT_EQ(w.prefs().getInt(SavedKeys::Quest), c.questAfter);
        EXPECT_EQ(w.prefs().getInt(SavedKeys::SavedQuest), c.savedQuestAfter);
    }
}

TEST(Progress, ResetDataLocksEverythingButTheFirstLevel) {
    zb::World w;
    w.prefs().setInt(SavedKeys::SavedQuest, 9);
    w.prefs().setInt(SavedKeys::Quest, 5);
    w.create("GameManager").add<CLProgress>().ResetData();
    EXPECT_EQ(w.prefs().getInt(SavedKeys::SavedQuest), 0);
    // The reset leaves the level to play alone, even though 5 is now above the highest open level.
    EXPECT_EQ(w.prefs().getInt(SavedKeys::Quest), 5);
}

}  // namespace

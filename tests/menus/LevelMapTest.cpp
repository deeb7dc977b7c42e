/*
 * Runs the level map against the saved progress. "SavedQuest" is the highest open level and
 * "Quest" the level to play, both counted from 0, while the objects are named from level1 to
 * level12. Each test writes the two values, loads the map so that it draws its icons from them,
 * and then taps levels, the skip button, the exits or the quick chooser. Choosing a level ends in
 * a write to "Quest" and a load of "Loading", both of which a refused level must leave undone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/Allads.hpp"
#include "core/CoreKit.hpp"
#include "menus/CLManager.hpp"
#include "menus/SavedKeys.hpp"
#include "menus/StartGameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/ui/Image.hpp"

namespace {

// The real level map, reached with this "SavedQuest" (absent when negative) and "Quest", with
// the ad facade that the menu brings up and empty scenes where its exits lead.
struct LevelMap {
    std::unique_ptr<zb::World> w = std::make_unique<zb::World>();
    explicit LevelMap(int savedQuest, int quest = 0) {
        // A negative value leaves the key absent, as on a first run; writing 0 instead would not
        // test that case.
        if (savedQuest >= 0) w->prefs().setInt(SavedKeys::SavedQuest, savedQuest);
        w->prefs().setInt(SavedKeys::Quest, quest);
        for (const char* name : {"MainMenu", "Loading"}) w->scenes().add(name, [](zb::World&) {});
        w->create("Allads").add<Allads>();
        w->scenes().loadNow("CrazylevelScene");
        runFrames(*w, 2);
    }
    CLManager& map() const { return *w->findComponent<CLManager>(true); }
    zb::SceneObject& at(const std::string& path) const { return *w->find(path); }
    bool tap(const std::string& path) { return w->ui().tapObject(at(path)); }
    // Takes the index counted from 0 and adds 1 for the object's name: sprite(0) reads level1 and
    // sprite(11) reads level12.
    std::string sprite(int index) const { return at("level" + std::to_string(index + 1)).get<zb::Image>()->sprite; }
    std::string scene() const { return w->scenes().activeName(); }
};

TEST(LevelMap, FirstRunOpensOnlyTheFirstLevel) {
    LevelMap m(-1);
    EXPECT_EQ(m.sprite(0), "levelIcon");
    for (int i = 1; i < 12; ++i) EXPECT_EQ(m.sprite(i), "lockIcon") << i;
    EXPECT_TRUE(m.at("skipbtn").shownInHierarchy());

    ASSERT_TRUE(m.tap("level2"));
    runFrames(*m.w, 2);
    EXPECT_TRUE(m.w->log().contains("Level locked"));
    EXPECT_TRUE(m.at("lockedNote").shownInHierarchy()) << "the player sees why nothing happened";
    EXPECT_EQ(m.scene(), "CrazylevelScene");
    // With the two frames above this makes 102, about 1.7 seconds at 60 frames a second, by which
    // time the note must have hidden itself.
    runFrames(*m.w, 100);
    EXPECT_FALSE(m.at("lockedNote").shownInHierarchy());

    ASSERT_TRUE(m.tap("level1"));
    runFrames(*m.w, 1);
    // level1 is stored as 0, one less than the number in its name.
    EXPECT_EQ(m.w->prefs().getInt(SavedKeys::Quest), 0);
    EXPECT_EQ(m.scene(), "Loading");
}

// However far skips have raised "SavedQuest", only the twelve levels can be chosen.
TEST(LevelMap, SetLevelRefusesIndicesOutsideTheTwelveLevels) {
    // -1 and 12 lie just outside the valid 0 to 11. SavedQuest is 20, so the lock would let 12 and
    // 13 through and the range check alone can refuse them.
    for (int index : {-1, 12, 13, 1000}) {
        SCOPED_TRACE(index);
        LevelMap m(20, 4);
        m.map().setLevel(index);
        runFrames(*m.w, 1);
        // The 4 written beforehand shows that a refusal leaves the earlier choice in place.
        EXPECT_EQ(m.w->prefs().getInt(SavedKeys::Quest), 4);
        EXPECT_EQ(m.scene(), "CrazylevelScene");
        EXPECT_TRUE(m.w->log().contains("Level " + std::to_string(index) + " is not one of the twelve levels"));
    }
    LevelMap m(20);
    // The last valid index, as a counterpart to the refusal of 12.
    m.map().setLevel(11);
    runFrames(*m.w, 1);
    EXPECT_EQ(m.w->prefs().getInt(SavedKeys::Quest), 11);
}

TEST(LevelMap, SkipButtonShowsUpToTheEleventhLevelAndTheLevelToPlayIsLit) {
    struct Case {
        int savedQuest, quest;
        bool skipShown;
    };
    // The skip button follows SavedQuest alone: at 10 one level is still locked, at 11 none is
    // left to open. In {0, 5} the level to play is locked, so it is lit but has no badge; in {14,
    // 30} Quest lies past the map, so no level is lit.
    for (const Case& c : {Case{10, 3, true}, Case{11, 11, false}, Case{0, 5, true}, Case{14, 30, false}, Case{2, 2, true}}) {
        SCOPED_TRACE(testing::Message() << "SavedQuest " << c.savedQuest << ", Quest " << c.quest);
        LevelMap m(c.savedQuest, c.quest);
        EXPECT_EQ(m.at("skipbtn").shownInHierarchy(), c.skipShown);
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(m.sprite(i), i <= c.savedQuest ? "levelIcon" : "lockIcon") << i;
            // The animator follows Quest even on a locked level, whereas the badge below also
            // needs the level to be open.
            EXPECT_EQ(m.at("level" + std::to_string(i + 1)).get<zb::Animator>()->enabled(), i == c.quest) << i;
            EXPECT_EQ(m.at("level" + std::to_string(i + 1) + "/badge/pill").shownInHierarchy(),
                      i == c.quest && i <= c.savedQuest)
                << "the Play badge: the level to play, when it is open";
        }
    }
}

TEST(LevelMap, SkipVideoWatchedUnlocksOneMoreLevelAndClosedEarlyNothing) {
    for (const char* mode : {"fill", "close-early", "none"}) {
        SCOPED_TRACE(mode);
        // Levels 1 to 4 are open at 3, so sprite(4) below is level5, the one that a paid skip
        // opens.
        LevelMap m(3);
        m.w->settings().set("ads", mode);
        ASSERT_TRUE(m.tap("skipbtn"));
        EXPECT_EQ(m.at("noVideoNote").shownInHierarchy(), std::string(mode) == "none") << "no video: the player is told";
        runFrames(*m.w, 30);
        bool paid = std::string(mode) == "fill";
        EXPECT_EQ(m.w->prefs().getInt(SavedKeys::SavedQuest), paid ? 4 : 3);
        // The request must be gone however the video ended, or a later reward could be taken for
        // this skip.
        EXPECT_FALSE(m.w->prefs().hasKey(SavedKeys::SkipLevel));
        EXPECT_EQ(m.sprite(4), paid ? "levelIcon" : "lockIcon") << "the map starts over after a paid skip";
    }
}

TEST(LevelMap, BackButtonAndBackKeyLeadToTheMenu) {
    LevelMap m(0);
    ASSERT_TRUE(m.tap("back"));
    runFrames(*m.w, 1);
    EXPECT_EQ(m.scene(), "MainMenu");

    LevelMap k(0);
    k.w->input().queueKey(zb::Key::Escape, true);
    runFrames(*k.w, 1);
    EXPECT_EQ(k.scene(), "MainMenu");

    // Still held as the map comes back: only a new press leaves.
    k.w->scenes().loadNow("CrazylevelScene");
    // The key was queued as pressed and never released, so the reloaded map sees it held down;
    // reacting to that would lead straight back to the menu.
    runFrames(*k.w, 3);
    EXPECT_EQ(k.scene(), "CrazylevelScene");
}

// The three-panel chooser: its button opens the ten numbers, a number is kept under "LevelKey"
// and its panel's Play goes through the map, which still refuses a locked level.
TEST(LevelMap, QuickChooserKeepsTheNumberAndPlaysOnlyOpenLevels) {
    // At 2 the open levels are 1 to 3, which makes LevelFour the first locked one and LevelThree
    // the last open one.
    LevelMap m(2);
    EXPECT_TRUE(m.at("startGameCanvas").shownInHierarchy());
    EXPECT_FALSE(m.at("selectLevelCanvas").shownInHierarchy());
    ASSERT_TRUE(m.tap("startGame"));
    EXPECT_FALSE(m.at("startGameCanvas").shownInHierarchy());
    EXPECT_TRUE(m.at("selectLevelCanvas").shownInHierarchy());
    ASSERT_TRUE(m.tap("LevelFour"));
    // This key keeps the number as the player sees it, counted from 1. Play hands the map one
    // less: 4 becomes index 3, which is above 2 and refused.
    EXPECT_EQ(m.w->prefs().getInt(SavedKeys::LevelKey), 4);
    EXPECT_EQ(m.w->findComponent<StartGameManager>()->Level, 4);
    EXPECT_FALSE(m.at("selectLevelCanvas").shownInHierarchy());
    EXPECT_TRUE(m.at("loadingGameCanvas").shownInHierarchy());
    ASSERT_TRUE(m.tap("loadingGameCanvas/play"));
    runFrames(*m.w, 1);
    EXPECT_TRUE(m.w->log().contains("Level locked"));

    // Cancel has to lead back to the first panel, since the next step taps its button again.
    ASSERT_TRUE(m.tap("loadingGameCanvas/cancel"));
    runFrames(*m.w, 1);
    ASSERT_TRUE(m.tap("startGame"));
    ASSERT_TRUE(m.tap("LevelThree"));
    ASSERT_TRUE(m.tap("loadingGameCanvas/play"));
    runFrames(*m.w, 1);
    // LevelThree passes the lock as index 2, equal to SavedQuest.
    EXPECT_EQ(m.w->prefs().getInt(SavedKeys::Quest), 2);
    EXPECT_EQ(m.scene(), "Loading");
}

}  // namespace

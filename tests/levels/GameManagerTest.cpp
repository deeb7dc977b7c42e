/*
 * Checks how the director prepares a level: the countdown text, the figure, camera and vehicle it
 * chooses, the first-play tutorial, and how it copes with an unknown quest, unset references or no
 * ad objects. Preferences and object states are changed before start(), because set-up reads them
 * in the first frame. The level table is run with a newly built world for each row, first through
 * set-up and then through startOk().
 */
#include <gtest/gtest.h>

#include <climits>

#include "levels/LevelKit.hpp"
#include "platform/core/Operations.hpp"
#include "platform/math/Angles.hpp"

namespace {

struct CountdownCase {
    float seconds;
    const char* text;
};

// Rounding comes before the split into minutes, so 59.5 becomes 60 and reads 01:00, not 00:60.
// Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. A small negative
// rest shows no minus sign.
TEST(GameManagerCountdown, RoundsHalfToEvenAndShowsMinutesAndSeconds) {
    const CountdownCase cases[] = {
        {0, "00:00"},      {0.4f, "00:00"},   {0.5f, "00:00"},   {1.5f, "00:02"},   {2.5f, "00:02"},
        {9.4f, "00:09"},   {59.4f, "00:59"},  {59.5f, "01:00"},  {60, "01:00"},     {61.5f, "01:02"},
        {62.5f, "01:02"},  {119.6f, "02:00"}, {299.4f, "04:59"}, {299.5f, "05:00"}, {300, "05:00"},
        {-0.3f, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(GameManager::countdownText(c.seconds), c.text) << c.seconds;
}

struct SetUpCase {
    int level;
    float countdown;
    // Differs from countdown in level 4 only: 150 at set-up, 120 once play starts.
    float playTime;
    bool driver;
    const char* busMarker;  // where the bus stands after set-up; empty: not moved
    bool busTurned;         // the marker's rotation copied too
};

// What each level's set-up chooses and where it puts the bus; startOk then sets the play time.
TEST(GameManagerSetUp, EachLevelSetsItsCountdownFigureAndVehicle) {
    const SetUpCase cases[] = {
        {1, 300, 300, false, "", false},          {2, 250, 250, true, "busPos0", false},
        {3, 200, 200, false, "busPos1", false},   {4, 150, 120, false, "LevelPosition3", true},
        {5, 200, 200, false, "", false},          {6, 180, 180, true, "", false},
        {7, 60, 60, false, "", false},            {8, 250, 250, true, "busPos0", false},
        {9, 300, 300, false, "", false},          {10, 250, 250, true, "busPos0", false},
        {11, 120, 120, false, "busPos2", true},   {12, 250, 250, true, "busPos3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        LevelWorld lw;
        lw.start(c.level - 1);
        EXPECT_EQ(lw.gm.Level, c.level);
        EXPECT_TRUE(lw.gm.levels[c.level - 1]->shown());
        // The tolerance leaves room for the first frame, whose 1/60 s may already be off the
        // countdown. No frame runs after startOk(), so the play time is compared more tightly.
        EXPECT_NEAR(lw.gm.timer, c.countdown, 0.05f);
        EXPECT_EQ(lw.gm.Character == lw.gm.Driver, c.driver);
        zb::Transform& bus = lw.gm.playerCar[0]->transform();
        // Without a marker the bus must still stand at the origin, where the kit creates it. Level
        // 4 expects LevelPosition3, at (4, 0, 40) with yaw 60. Level 2 expects busPos0, at (1, 0,
        // 10), but yaw 0 although that marker is turned by 15.
        zb::Vec3 expected = *c.busMarker ? lw.w.find(c.busMarker)->transform().position() : zb::Vec3{};
        EXPECT_NEAR((bus.position() - expected).length(), 0, 1e-4f);
        float yaw = *c.busMarker && c.busTurned ? lw.w.find(c.busMarker)->transform().angles().y : 0;
        // Compared as an angle difference, so a yaw just under 360 still matches 0.
        EXPECT_NEAR(zb::deltaAngle(bus.angles().y, yaw), 0, 1e-3f);
        lw.gm.startOk();
        EXPECT_FLOAT_EQ(lw.gm.timer, c.playTime);
    }
}

TEST(GameManagerSetUp, DriverLevelsFrameAndBindTheDriver) {
    LevelWorld lw;
    lw.start(1);
    auto& cam = *lw.gm.MainCamera->get<VehicleCamera>();
    // Camera, minimap and both joystick axes must move to the Driver together; one left behind
    // would follow or steer the hidden walker.
    EXPECT_EQ(cam.target, lw.gm.Driver.get());
    EXPECT_FLOAT_EQ(cam.distance, 2.61f);
    EXPECT_FLOAT_EQ(cam.Angle, 24.28f);
    EXPECT_EQ(lw.gm.map->get<zb::Minimap>()->followTarget, lw.gm.Driver.get());
    EXPECT_EQ(lw.joystick().verticalTarget, lw.gm.Driver.get());
    EXPECT_EQ(lw.joystick().horizontalTarget, lw.gm.Driver.get());
    EXPECT_FALSE(lw.walker->shown());
}

TEST(GameManagerSetUp, FirstPlayOfLevelOneOpensTheTutorialOnceAndHidesThePlayInterface) {
    LevelWorld first;
    // The kit creates the camera shown, so it is hidden first; otherwise the test could not tell
    // whether set-up switched it on. It stays off under the tutorial and comes on in the second
    // world.
    first.gm.MainCamera->setShown(false);
    first.start(0);
    EXPECT_TRUE(first.shown(first.gm.TutorialPanel));
    EXPECT_TRUE(first.gm.cutscneObject->tutorialObjects->shown());
    EXPECT_EQ(first.w.prefs().getInt(SavedKeys::TutorialSeen), 1);
    EXPECT_TRUE(GameManager::tutorialSeen);
    EXPECT_FALSE(first.shown(first.gm.MainCamera));
    for (const auto* hud : {&first.gm.pauseButton, &first.gm.infoBtn, &first.gm.timerBackImage, &first.gm.SprintBtn})
        EXPECT_FALSE(first.shown(*hud));
    EXPECT_FALSE(first.joystick().activated);
    EXPECT_FALSE(first.gm.vehicleControlsCanvas->enabled());
    EXPECT_FALSE(first.gm.MainCamera->get<SuccessCamera>()->enabled());
    EXPECT_EQ(first.timeScale(), 1);

    LevelWorld again;
    again.gm.MainCamera->setShown(false);
    again.w.prefs().setInt(SavedKeys::TutorialSeen, 1);
    again.start(0);
    EXPECT_FALSE(again.shown(again.gm.TutorialPanel));
    EXPECT_TRUE(again.shown(again.gm.MainCamera));
}

// A pause during the tutorial resumes to the tutorial: the play interface waits for the card.
TEST(GameManagerSetUp, ResumingUnderTheTutorialKeepsThePlayInterfaceHidden) {
    LevelWorld lw;
    lw.start(0);
    lw.gm.pauseMenu();
    lw.gm.resumeGame();
    EXPECT_EQ(lw.timeScale(), 1);
    EXPECT_FALSE(lw.shown(lw.gm.pauseImage));
    EXPECT_TRUE(lw.shown(lw.gm.TutorialPanel));
    for (const auto* hud : {&lw.gm.pauseButton, &lw.gm.infoBtn, &lw.gm.timerBackImage, &lw.gm.SprintBtn})
        EXPECT_FALSE(lw.shown(*hud));
    EXPECT_FALSE(lw.joystick().activated);
    EXPECT_FALSE(lw.gm.vehicleControlsCanvas->enabled());
}

TEST(GameManagerSetUp, QuestOutsideTheLevelsLogsOneLineAndKeepsThePauseMenu) {
    // 12 is one past the last quest and -1 one before the first. INT_MAX has no int above it, so
    // the level number, quest + 1, cannot be formed from it.
    for (int quest : {12, -1, 1000, INT_MAX}) {
        SCOPED_TRACE("quest " + std::to_string(quest));
        LevelWorld lw;
        lw.start(quest);
        lw.run(1);
        // Sixty more frames have run, so a single line means the problem is not logged again on
        // each frame. ASSERT also guards the indexing that follows.
        ASSERT_EQ(lw.w.log().lines().size(), 1u);
        EXPECT_NE(lw.w.log().lines()[0].find(std::to_string(quest)), std::string::npos);
        for (const auto& root : lw.gm.levels) EXPECT_FALSE(root->shown());
        lw.w.input().queueKey(zb::Key::Escape, true);
        lw.frames(1);
        EXPECT_TRUE(lw.shown(lw.gm.pauseImage));
        EXPECT_EQ(lw.timeScale(), 0);
    }
}

// A director whose scene set none of its references: outcomes and operations still run quietly.
TEST(GameManagerSetUp, EmptySceneRunsOutcomesAndEveryOperationWithoutFailures) {
    zb::World w;
    auto& gm = w.create("GameManager").add<GameManager>();
    w.frame(LevelWorld::kStep);
    ASSERT_EQ(w.log().lines().size(), 1u);  // the level this scene lacks
    auto run = [&w](int frames) {
        for (int i = 0; i < frames; ++i) w.frame(LevelWorld::kStep);
    };
    run(420);  // the time-over of the set-up countdown
    EXPECT_TRUE(w.log().contains("1is not win"));
    // Gives the next outcome game time to run in, whatever scale the last one left.
    w.setTimeScale(1);
    gm.win = true;
    run(1);
    gm.damage = true;
    run(600);
    w.setTimeScale(1);
    const auto* ops = zb::Operations::byName("GameManager");
    ASSERT_NE(ops, nullptr);
    // Calls each registered operation in turn on the same director, with 500 as the argument. No
    // frame follows, so the log check covers the outcomes before and the calls themselves.
    for (const auto& [name, op] : ops->ops) op.run(gm, 500);
    for (const auto& line : w.log().lines()) EXPECT_EQ(line.find("Error"), std::string::npos) << line;
}

TEST(GameManagerSetUp, MissingBridgeAndFacadeCostNothing) {
    // Pause, resume, the video and the way home are steps that make ad calls when the ad objects
    // exist. Here the log must stay empty, and the total of 500 shows that the win still pays.
    LevelWorld lw({.bridge = false, .facade = false});
    lw.start(4);
    lw.run(2.5);
    lw.gm.startOk();
    lw.gm.pauseMenu();
    lw.gm.resumeGame();
    lw.gm.win = true;
    lw.run(8);
    lw.gm.watchVideo();
    lw.gm.HomeSuccess();
    EXPECT_TRUE(lw.w.log().lines().empty());
    EXPECT_EQ(lw.w.prefs().getInt(SavedKeys::TotalScore), 500);
}

}  // namespace

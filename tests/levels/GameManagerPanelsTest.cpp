/*
 * Drives the level director through LevelWorld and reads back what a player would notice: panels
 * and HUD parts, time scale, controls, ad calls, clicks and saved progress. A test picks its level
 * with start(), whose argument is one below the level number, and may then accept the instruction
 * card with startOk(); before that, going to the background does not pause. Waits that depend on
 * game time are told from real time by setting the time scale to 0 and running on.
 */
#include <gtest/gtest.h>

#include "levels/LevelKit.hpp"

namespace {

// Level 5 on foot, play running after the instruction card.
struct GameManagerPlaying : ::testing::Test {
    LevelWorld lw;
    void SetUp() override {
        // Quests count from zero, so 4 is level 5. The 2.5 seconds, 150 frames, lead to the card
        // that startOk() accepts.
        lw.start(4);
        lw.run(2.5);
        lw.gm.startOk();
        // Both lists are emptied so that a test can compare them whole with what its own steps
        // cause.
        lw.adCalls.clear();
        lw.clickVolumes.clear();
    }
    // These four parts show whether the player walks or drives. The joystick and the vehicle
    // canvas depend on that, so tests check them separately.
    void expectHud(bool on) {
        for (const auto* hud : {&lw.gm.pauseButton, &lw.gm.infoBtn, &lw.gm.timerBackImage, &lw.gm.map})
            EXPECT_EQ(lw.shown(*hud), on);
    }
};

TEST_F(GameManagerPlaying, StartOkShowsThePlayInterfaceAndStartsThePlayTime) {
    expectHud(true);
    EXPECT_TRUE(lw.joystick().activated);
    EXPECT_FLOAT_EQ(lw.joystick().touchSize, 40);
    EXPECT_FLOAT_EQ(lw.joystick().zoneRadius, 120);
    EXPECT_TRUE(lw.shown(lw.gm.SprintBtn));
    EXPECT_FALSE(lw.gm.vehicleControlsCanvas->enabled());
    EXPECT_FALSE(lw.shown(lw.gm.info));
    EXPECT_EQ(lw.gm.instructionText->text, "Pick up the book and sit in the class");
    EXPECT_EQ(lw.analytics("Level Play5"), 1);
    // Level 5 plays for 200 seconds. One step leaves about 199.98, which rounds back to 200 and
    // reads as 3 minutes 20.
    lw.frames(1);
    EXPECT_EQ(lw.gm.timeLeft->text, "03:20");
}

TEST_F(GameManagerPlaying, PauseHidesTheHudAndResumeRestoresIt) {
    lw.gm.pauseMenu();
    EXPECT_EQ(lw.timeScale(), 0);
    EXPECT_TRUE(lw.shown(lw.gm.pauseImage));
    expectHud(false);
    EXPECT_FALSE(lw.shown(lw.gm.SprintBtn));
    EXPECT_FALSE(lw.joystick().activated);

    lw.gm.resumeGame();
    EXPECT_EQ(lw.timeScale(), 1);
    EXPECT_FALSE(lw.shown(lw.gm.pauseImage));
    expectHud(true);
    EXPECT_TRUE(lw.shown(lw.gm.SprintBtn));
    EXPECT_TRUE(lw.joystick().activated);
    EXPECT_FALSE(lw.gm.vehicleControlsCanvas->enabled());
    EXPECT_EQ(lw.adCalls, (std::vector<std::string>{"bannerRequest", "bannerHide"}));
    EXPECT_EQ(lw.clickVolumes, (std::vector<float>{0.7f, 0.7f}));
}

TEST(GameManagerBackground, LeftInPlayTheLevelPausesOnItsCardNothingChanges) {
    LevelWorld lw;
    lw.start(4);
    lw.run(2.5);
    // Noted rather than assumed, so the check holds whatever scale the card uses.
    const float onTheCard = lw.timeScale();
    lw.w.sendToBackground();
    EXPECT_EQ(lw.timeScale(), onTheCard);
    EXPECT_FALSE(lw.shown(lw.gm.pauseImage));

    lw.gm.startOk();
    // Cleared after startOk(), so the final count covers the two background calls alone; one click
    // means the second did not pause again.
    lw.clickVolumes.clear();
    lw.w.sendToBackground();
    EXPECT_EQ(lw.timeScale(), 0);
    EXPECT_TRUE(lw.shown(lw.gm.pauseImage));
    EXPECT_FALSE(lw.shown(lw.gm.pauseButton));
    lw.w.sendToBackground();  // minimised after losing focus: paused once
    EXPECT_EQ(lw.clickVolumes.size(), 1u);
}

TEST_F(GameManagerPlaying, ResumeWithTheFigureHiddenGivesTheDrivingControls) {
    lw.gm.pauseMenu();
    // Hidden between pause and resume, which shows that resumeGame() looks at the figure itself
    // when it picks the controls to bring back.
    lw.walker->setShown(false);
    lw.gm.resumeGame();
    EXPECT_TRUE(lw.gm.vehicleControlsCanvas->enabled());
    EXPECT_FALSE(lw.joystick().activated);
    expectHud(true);
}

TEST_F(GameManagerPlaying, HeldBackKeyPausesEveryFrameAndReleaseKeepsThePanel) {
    // One queued press counts as held until the release is queued, so three frames give three
    // clicks and three banner requests. The release ends the repeats but does not resume.
    lw.w.input().queueKey(zb::Key::Escape, true);
    lw.frames(3);
    EXPECT_EQ(lw.clickVolumes.size(), 3u);
    EXPECT_EQ(lw.count(lw.adCalls, "bannerRequest"), 3);
    lw.w.input().queueKey(zb::Key::Escape, false);
    lw.frames(2);
    EXPECT_EQ(lw.clickVolumes.size(), 3u);
    EXPECT_TRUE(lw.shown(lw.gm.pauseImage));
    EXPECT_EQ(lw.timeScale(), 0);
}

TEST_F(GameManagerPlaying, InfoCardPausesAndFreezesTheOutcomeUntilOk) {
    // Damage gets one frame before the card opens. Ten real seconds at time scale 0 do not bring
    // its panel, yet 4.1 seconds after InfoOk() it is there, so the delay runs in game time.
    lw.gm.damage = true;
    lw.frames(1);
    lw.gm.Info();
    EXPECT_EQ(lw.gm.InfoText->text, "Pick up the book and sit in the class");
    EXPECT_TRUE(lw.shown(lw.gm.InfoInstruction));
    EXPECT_EQ(lw.timeScale(), 0);
    lw.run(10);
    EXPECT_FALSE(lw.shown(lw.gm.carDamageBackground));
    lw.gm.InfoOk();
    EXPECT_FALSE(lw.shown(lw.gm.info));
    EXPECT_EQ(lw.timeScale(), 1);
    lw.run(4.1);
    EXPECT_TRUE(lw.shown(lw.gm.carDamageBackground));
}

// Ad calls in the order each exit makes them, and the scene it asks for.
TEST(GameManagerExits, EachExitMakesItsAdCallsInOrder) {
    struct Case {
        int quest;
        void (GameManager::*exit)();
        std::vector<std::string> calls;
        // Empty skips the scene check in the loop.
        const char* scene;
    };
    // nextLevel is tried from quest 11, the last level, where it leads to the menu.
    const Case cases[] = {
        {4, &GameManager::restart, {"bannerHide", "interstitial Facebook"}, "MainScene"},
        {4, &GameManager::Home, {"bannerHide", "topBannerHide"}, "MainMenu"},
        {4, &GameManager::HomeSuccess, {"bannerHide", "topBannerHide"}, "MainMenu"},
        {11, &GameManager::nextLevel, {"topBannerHide", "bannerHide"}, "MainMenu"},
        {4, &GameManager::watchVideo, {"bannerHide", "rewardedVideo"}, ""},
        {4, &GameManager::rateUs, {"bannerHide"}, ""},
        {4, &GameManager::noRate, {}, ""},
    };
    for (const auto& c : cases) {
        LevelWorld lw;
        lw.start(c.quest);
        lw.adCalls.clear();
        (lw.gm.*c.exit)();
        EXPECT_EQ(lw.adCalls, c.calls) << "case " << (&c - cases);
        if (*c.scene) {
            // The scene asked for becomes active with the next frame.
            lw.frames(1);
            EXPECT_EQ(lw.w.scenes().activeName(), c.scene) << "case " << (&c - cases);
        }
    }
}

TEST(GameManagerExits, LeavingWonLevelsWritesProgressOnlyBeforeTheLast) {
    LevelWorld home;
    home.start(4);
    GameManager::failCounter = 2;
    home.gm.HomeSuccess();
    EXPECT_EQ(home.w.prefs().getInt(SavedKeys::Quest), 5);
    EXPECT_EQ(home.w.prefs().getInt(SavedKeys::SavedQuest), 5);
    EXPECT_EQ(GameManager::failCounter, 2);
    EXPECT_TRUE(home.clickVolumes.empty());

    // Quest 11 is the last level, so there is no next quest to write: Quest keeps its value and
    // SavedQuest is not created. From quest 4 both keys become 5.
    LevelWorld last;
    last.start(11);
    last.gm.nextLevel();
    EXPECT_EQ(last.w.prefs().getInt(SavedKeys::Quest), 11);
    EXPECT_FALSE(last.w.prefs().hasKey(SavedKeys::SavedQuest));
}

TEST(GameManagerExits, WatchVideoWritesTheSkipAndRateUsOpensTheStorePage) {
    LevelWorld lw;
    lw.start(4);
    lw.gm.watchVideo();
    EXPECT_EQ(lw.w.prefs().getInt(SavedKeys::SkipLevel), 1);
    std::vector<std::string> urls;
    lw.w.trace().addSink([&urls](const nlohmann::json& e) {
        if (e.value("type", "") == "url") urls.push_back(e.value("url", ""));
    });
    // Popup and stopped time are set by hand, so the hidden popup and the scale of 1 afterwards
    // must come from rateUs().
    lw.gm.rateUsPopup->setShown(true);
    lw.w.setTimeScale(0);
    lw.gm.rateUs();
    EXPECT_EQ(urls, std::vector<std::string>{"market://details?id=com.vantoria.zembrook"});
    EXPECT_FALSE(lw.shown(lw.gm.rateUsPopup));
    EXPECT_EQ(lw.timeScale(), 1);
}

TEST(GameManagerHud, FadeCoversHoldsAndClearsInGameTime) {
    LevelWorld lw;
    lw.start(4);
    zb::PanelOpacity& fade = *lw.gm.f_image->object().get<zb::PanelOpacity>();
    EXPECT_FALSE(lw.gm.f_image->object().shown());
    lw.gm.ImageFade();
    // After 2 frames the cover is up but less than half opaque; 18 more make it full. At time
    // scale 0, 180 frames leave it up, and 84 frames of running time then clear it.
    lw.frames(2);
    EXPECT_TRUE(lw.gm.f_image->object().shown());
    EXPECT_TRUE(lw.gm.f_image->enabled());
    EXPECT_LT(fade.alpha, 0.5f);
    lw.run(0.3);
    EXPECT_GE(fade.alpha, 1);
    lw.w.setTimeScale(0);
    lw.run(3);
    EXPECT_TRUE(lw.gm.f_image->object().shown());
    lw.w.setTimeScale(1);
    lw.run(1.4);
    EXPECT_FALSE(lw.gm.f_image->object().shown());
    EXPECT_FALSE(lw.gm.f_image->enabled());
    EXPECT_LE(fade.alpha, 0);
}

TEST(GameManagerHud, VehicleViewFramesTheBusAndHandsOverTheControls) {
    LevelWorld lw;
    lw.start(10);  // level 11 switches at set-up
    auto& cam = *lw.gm.MainCamera->get<VehicleCamera>();
    EXPECT_EQ(cam.target, lw.gm.playerCar[0].get());
    EXPECT_FLOAT_EQ(cam.distance, 8.2f);
    EXPECT_FLOAT_EQ(cam.height, -0.04f);
    EXPECT_FLOAT_EQ(cam.Angle, 25.58f);
    EXPECT_FALSE(lw.walker->shown());
    EXPECT_TRUE(lw.gm.vehicleControlsCanvas->enabled());
    EXPECT_EQ(lw.gm.map->get<zb::Minimap>()->followTarget, lw.gm.playerCar[0].get());

    // The figure is hidden here as well, yet the canvas stays off: at set-up a hidden figure alone
    // does not switch the driving controls on.
    LevelWorld parking;
    parking.start(3);  // level 4 leaves the driving controls to its cut-scene
    EXPECT_FALSE(parking.gm.vehicleControlsCanvas->enabled());
    EXPECT_FALSE(parking.walker->shown());
}

}  // namespace

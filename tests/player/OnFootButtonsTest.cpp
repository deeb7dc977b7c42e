#include <gtest/gtest.h>

#include "levels/LevelKit.hpp"
#include "player/AllButtonsFunctions.hpp"
#include "player/JoystickEvent.hpp"

namespace {

// The level fixture with the walkers' joystick animation and the on-foot buttons' functions.
struct OnFoot : LevelWorld {
    AllButtonsFunctions& buttons = w.create("AllButtonsFunctions").add<AllButtonsFunctions>();
    zb::SceneObject& water = w.create("WashWater");

    OnFoot() {
        walker->add<JoystickEvent>();
        gm.Driver->add<JoystickEvent>();
        buttons.GM = gm;
        buttons.WashBtn = gm.washBtn;
        buttons.WashWater = water;
        water.setShown(false);
    }
    zb::Animator& anim() { return animator(*walker); }
    JoystickEvent& events() { return *walker->get<JoystickEvent>(); }
    void stick(std::optional<zb::Vec2> axes, int n = 1) {
        w.input().setStick(axes);
        frames(n);
    }
    // Level 7 after its card: the child on foot with the stick on.
    void play() {
        start(6);
        gm.startOk();
    }
};

TEST(JoystickEvent, StickSetsWalkOrRunAndTheAxesAndReleaseReturnsToIdle) {
    struct Case {
        bool sprint;
        zb::Vec2 axes;
        bool walk, run;
    };
    const Case cases[] = {
        {false, {0, 1}, true, false},     {true, {0, 1}, false, true},       {true, {0, 0.5f}, true, false},
        {true, {0.3f, -1}, true, false}, {true, {1, 0}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sprint) + " " + std::to_string(c.axes.x) + "," + std::to_string(c.axes.y));
        OnFoot lw;
        lw.play();
        lw.events().sprint = c.sprint;
        lw.stick(c.axes, 2);
        EXPECT_EQ(lw.anim().getBool("walk"), c.walk);
        EXPECT_EQ(lw.anim().getBool("run"), c.run);
        if (c.walk) {
            EXPECT_FALSE(lw.anim().getBool("idle"));
            EXPECT_FLOAT_EQ(lw.anim().getFloat("Vertical"), c.axes.y);
            EXPECT_FLOAT_EQ(lw.anim().getFloat("Horizontal"), c.axes.x);
        }
        lw.stick(std::nullopt);
        EXPECT_TRUE(lw.anim().getBool("idle"));
        EXPECT_FALSE(lw.anim().getBool("walk"));
        EXPECT_FALSE(lw.anim().getBool("run"));
    }
}

// A walker that is hidden or gone no longer hears the stick; shown again it does.
TEST(JoystickEvent, HiddenOrDestroyedWalkerIgnoresTheStick) {
    OnFoot lw;
    lw.play();
    zb::SceneObject& driver = *lw.gm.Driver;
    lw.animator(driver).setBool("walk", false);
    driver.setShown(false);
    lw.stick(zb::Vec2{0, 1}, 2);
    EXPECT_FALSE(lw.animator(driver).getBool("walk"));
    EXPECT_TRUE(lw.anim().getBool("walk"));

    driver.setShown(true);
    lw.stick(zb::Vec2{0, 0.8f}, 2);
    EXPECT_TRUE(lw.animator(driver).getBool("walk"));

    lw.w.destroy(driver);
    lw.stick(zb::Vec2{0, 0.6f}, 2);
    lw.stick(std::nullopt);
    EXPECT_TRUE(lw.anim().getBool("idle"));
    EXPECT_TRUE(lw.w.log().lines().empty());
}

// Another stick's events leave the walker as it is.
TEST(JoystickEvent, OnlyTheWalkersStickCounts) {
    OnFoot lw;
    lw.events().anim = lw.anim();
    lw.events().moved("Camera_Joystick", {0, 1});
    lw.events().released("Camera_Joystick");
    EXPECT_TRUE(lw.anim().bools().empty());
}

TEST(AllButtonsFunctions, SprintAndWalkSetTheForwardSpeedAndTheWalkersMode) {
    OnFoot lw;
    lw.play();
    lw.buttons.Sprint();
    EXPECT_FLOAT_EQ(lw.joystick().moveSpeed, 5);
    EXPECT_TRUE(lw.events().sprint);
    lw.buttons.Walk();
    EXPECT_FLOAT_EQ(lw.joystick().moveSpeed, 3);
    EXPECT_FALSE(lw.events().sprint);
    EXPECT_EQ(lw.w.log().lines(), (std::vector<std::string>{"SPRINTING", "WALKING"}));
}

// The wash hides the controls at once and wins 4 s of game time later; a pause delays it.
TEST(AllButtonsFunctions, WashShowsTheWaterAndWinsFourSecondsLater) {
    OnFoot lw;
    lw.play();
    lw.gm.washBtn->setShown(true);
    lw.buttons.Wash();
    EXPECT_TRUE(lw.water.shown());
    EXPECT_TRUE(lw.shown(lw.gm.CutScenePannel));
    EXPECT_EQ(lw.gm.MainCamera->get<VehicleCamera>()->Switch, 1);
    EXPECT_FALSE(lw.shown(lw.gm.washBtn));
    EXPECT_TRUE(lw.anim().getBool("wash"));
    EXPECT_FALSE(lw.joystick().activated);
    for (const auto* hidden : {&lw.gm.pauseButton, &lw.gm.infoBtn, &lw.gm.SprintBtn}) EXPECT_FALSE(lw.shown(*hidden));
    lw.run(0.2);
    EXPECT_FALSE(lw.shown(lw.gm.map));

    lw.run(2);
    lw.gm.pauseMenu();
    lw.run(3);
    lw.gm.resumeGame();
    lw.run(1.7);
    EXPECT_FALSE(lw.gm.stopTime);
    lw.run(0.2);
    EXPECT_TRUE(lw.gm.stopTime);
}

// OK turns one page: the fade, then 1 s later the next page, the old one gone 0.2 s after.
// Pressed again while the page turns, or on the last page, it does nothing.
TEST(AllButtonsFunctions, OkTurnsOnePageAtATimeAndNothingOnTheLast) {
    OnFoot lw;
    lw.start(0);
    zb::SceneObject& panel = *lw.gm.TutorialPanel;
    for (int i = 1; i < 5; ++i) panel.child(i)->setShown(false);
    auto fades = [&] { return lw.gm.f_image->object().shown(); };

    lw.buttons.btnOK();
    lw.run(0.5);
    EXPECT_TRUE(fades());
    lw.buttons.btnOK();  // mid-turn
    lw.run(0.55);
    EXPECT_TRUE(lw.gm.Tutorialtxt2->shown());
    EXPECT_EQ(panel.child(0), lw.gm.Tutorialtxt1.get());
    lw.buttons.btnOK();  // the next page is up, the old one not yet gone
    lw.run(0.3);
    EXPECT_FALSE(lw.gm.Tutorialtxt1);
    EXPECT_EQ(panel.child(0), lw.gm.Tutorialtxt2.get());
    lw.run(3);
    EXPECT_EQ(panel.transform().childCount(), 4);
    EXPECT_FALSE(lw.gm.Tutorialtxt3->shown());

    for (int page = 3; page <= 5; ++page) {
        lw.buttons.btnOK();
        lw.run(1.5);
    }
    EXPECT_EQ(panel.transform().childCount(), 1);
    EXPECT_TRUE(lw.gm.Tutorialtxt5->shown());
    lw.run(3);
    lw.buttons.btnOK();  // the last page
    lw.run(1.5);
    EXPECT_FALSE(fades());
    EXPECT_TRUE(lw.gm.Tutorialtxt5);
}

// Without a director the buttons do nothing and fail nothing.
TEST(AllButtonsFunctions, WithoutADirectorEveryButtonIsHarmless) {
    zb::World w;
    auto& buttons = w.create("AllButtonsFunctions").add<AllButtonsFunctions>();
    buttons.Sprint();
    buttons.Walk();
    buttons.Wash();
    buttons.btnOK();
    for (int i = 0; i < 300; ++i) w.frame(1.0f / 60);
    EXPECT_EQ(w.log().lines(), (std::vector<std::string>{"SPRINTING", "WALKING"}));
}

}  // namespace

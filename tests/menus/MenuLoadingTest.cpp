/*
 * Follows the menu's opening from the privacy gate through the loading bar to the main canvas,
 * then tests a filling image on its own. The saved "PrivacyPolicy" value decides where a visit
 * begins: without it the gate waits and nothing loads behind it, with it the bar is up at once.
 * The frame counts are exact, so a frame added to or taken from the sequence makes these tests
 * fail.
 */
#include <gtest/gtest.h>

#include "menus/ImageFiller.hpp"
#include "menus/MenuKit.hpp"
#include "menus/PrivacyPolicy.hpp"
#include "platform/math/Angles.hpp"
#include "platform/ui/Image.hpp"

namespace {

using MenuGate = MenuWorld;

TEST_F(MenuGate, FirstStartShowsOnlyTheGateAndTheBackKeyQuits) {
    open();
    EXPECT_TRUE(shown("PrivacyPolicy"));
    EXPECT_FALSE(shown("LoadingCanvas"));
    EXPECT_FALSE(shown("MainCanvas"));
    runFrames(w, 5);
    EXPECT_FALSE(shown("LoadingCanvas")) << "nothing starts behind the gate";
    w.input().queueKey(zb::Key::Escape, true);
    w.frame(kStep);
    EXPECT_TRUE(w.system().quitRequested());
    EXPECT_FALSE(w.prefs().hasKey("PrivacyPolicy")) << "leaving writes nothing";
}

TEST_F(MenuGate, AcceptingOpensTheLoadingBarThatFillsInExactlyAThousandFrames) {
    open();
    w.setTimeScale(0);  // as when reached from a paused level
    ASSERT_TRUE(tap("AcceptPolicy"));
    EXPECT_EQ(w.prefs().getInt("PrivacyPolicy"), 1);
    EXPECT_FALSE(shown("PrivacyPolicy"));
    auto& bar = *at("fillImage").get<zb::Image>();
    int frames = 0;
    // The limit lies above kSteps, so a bar that is stuck shows as a wrong count and does not hang
    // the test.
    while (bar.fillAmount() < 1 && frames < 2000) {
        w.frame(kStep);
        ++frames;
    }
    EXPECT_EQ(frames, LoadingCanvasMenu::kSteps);
    EXPECT_EQ(w.time().timeScale, 1);
    EXPECT_TRUE(w.log().contains("LOOOOOOOOOOOOOOOODing"));
    EXPECT_FALSE(shown("MainCanvas")) << "the full bar shows for its last frame";
    // The canvases change places one frame after the bar is full, and the bar is emptied with
    // them.
    w.frame(kStep);
    EXPECT_TRUE(shown("MainCanvas"));
    EXPECT_FALSE(shown("LoadingCanvas"));
    EXPECT_EQ(bar.fillAmount(), 0);
}

TEST_F(MenuGate, AReturnVisitSkipsTheGateBeforeItsFirstFrame) {
    w.prefs().setInt("PrivacyPolicy", 1);
    w.prefs().setInt("SavedQuest", 4);
    // Loaded directly because open() would also play a frame, and the gate must be gone before
    // that.
    ASSERT_TRUE(w.scenes().loadNow("MainMenu"));
    EXPECT_FALSE(shown("PrivacyPolicy"));
    EXPECT_TRUE(shown("LoadingCanvas"));
    w.frame(kStep);
    // A first start writes this key back to 0; a visit after acceptance must keep it.
    EXPECT_EQ(w.prefs().getInt("SavedQuest"), 4);
}

TEST_F(MenuGate, TheTyreTurnsClockwiseFasterEachFrame) {
    w.prefs().setInt("PrivacyPolicy", 1);
    open();
    zb::Transform& tyre = at("tyerImage").transform();
    runFrames(w, 3);
    float first = zb::deltaAngle(0, tyre.angles().z);
    // One more frame, so the difference is that frame's turn alone; this test asks for its
    // direction, not its size.
    runFrames(w, 1);
    float second = zb::deltaAngle(0, tyre.angles().z);
    EXPECT_LT(first, 0);
    EXPECT_LT(second - first, 0);
}

// A filled image on its own: how long it takes, and that showing it again starts it over.
struct Filler : ::testing::Test {
    zb::World w;
    zb::Image* image = nullptr;
    ImageFiller* filler = nullptr;
    // Builds the image hidden and sets the time before showing it, because the fill begins on
    // being shown and would otherwise start with the default time. Each call makes a new object
    // and points image and filler at it.
    void build(float seconds) {
        zb::SceneObject& o = w.create("filled");
        o.setShown(false);
        image = &o.add<zb::Image>();
        filler = &o.add<ImageFiller>();
        filler->timefor = seconds;
        o.setShown(true);
    }
};

TEST_F(Filler, FillsOverItsTimeThenStopsAndRestartsWhenShownAgain) {
    build(2);
    EXPECT_EQ(image->fillAmount(), 0);
    // 60 frames are 1 second of the 2, hence half full; the tolerance allows for about two frames
    // of drift.
    runFrames(w, 60);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 0.02f);
    // Brings the total to 122 frames, two more than the 120 that 2 seconds take.
    runFrames(w, 62);
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_FALSE(filler->startfilling);
    image->object().setShown(false);
    // No frame runs between hiding and showing, so the restart must happen in the showing itself.
    image->object().setShown(true);
    EXPECT_EQ(image->fillAmount(), 0);
    EXPECT_TRUE(filler->startfilling);
}

TEST_F(Filler, NoTimeToFillInFillsAtOnce) {
    // Neither value can serve as a divisor for the fill, so the image has to be full as soon as it
    // is shown, before the first frame.
    for (float seconds : {0.0f, -1.0f}) {
        build(seconds);
        EXPECT_EQ(image->fillAmount(), 1) << seconds;
        EXPECT_FALSE(filler->startfilling);
        w.frame(kStep);
        EXPECT_EQ(image->fillAmount(), 1) << seconds;
    }
}

}  // namespace

/*
 * Plays the bus garage the way a player would, in a world of its own for each run. Coins and
 * ownership go into the saved prefs, the scene is loaded and started, objects are tapped, and the
 * results are read from texts, canvases, visibility and the prefs again. The prefs are the state
 * that test and scene share, so they are written before the load, or changed on purpose between
 * opening a dialog and confirming it. A tap that leaves the scene takes effect in a later frame,
 * so the scene name is checked after one has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "ads/Allads.hpp"
#include "core/CoreKit.hpp"
#include "menus/SavedKeys.hpp"
#include "menus/gameplay.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"

namespace {

// The real garage with this balance and ownership, the facade the menu brings up, and empty
// scenes where its exits lead.
struct Garage {
    std::unique_ptr<zb::World> w = std::make_unique<zb::World>();
    // The order matters: prefs first, then the scenes the exits name, then the ad facade, then the
    // garage itself. With car1 at 0 the key is not written at all, and car1() still reads 0 for
    // it.
    explicit Garage(int coins, int car1 = 0) {
        w->prefs().setInt(SavedKeys::TotalScore, coins);
        if (car1) w->prefs().setInt(SavedKeys::Car1, car1);
        for (const char* name : {"MainMenu", "CrazylevelScene"}) w->scenes().add(name, [](zb::World&) {});
        w->create("Allads").add<Allads>();
        w->scenes().loadNow("inappurchase");
        // loadNow builds the scene, but its components start in the frames that follow. The camera
        // test below uses that gap to move the camera before the start.
        runFrames(*w, 2);
    }
    gameplay& g() const { return *w->findComponent<gameplay>(true); }
    // The path must exist in the loaded scene, since the result is dereferenced without a check;
    // shown(), up(), text() and tap() all rest on this.
    zb::SceneObject& at(const std::string& path) const { return *w->find(path); }
    bool shown(const std::string& path) const { return at(path).shownInHierarchy(); }
    // Dialogs are judged by their canvas being enabled, not by the visibility in the hierarchy
    // that shown() reads, so the two are not interchangeable.
    bool up(const std::string& canvas) const { return at(canvas).get<zb::Canvas>()->enabled(); }
    std::string text(const std::string& path) const { return at(path).get<zb::Text>()->text; }
    bool tap(const std::string& path) { return w->ui().tapObject(at(path)); }
    int coins() const { return w->prefs().getInt(SavedKeys::TotalScore); }
    int car1() const { return w->prefs().getInt(SavedKeys::Car1); }
};

TEST(Garage, StartsOnTheFreeBusWithEveryDialogClosed) {
    Garage s(700);
    // count is static and outlives each world, so a garage opened after another test has to begin
    // at 0 again for this to hold.
    EXPECT_EQ(gameplay::count, 0);
    EXPECT_TRUE(s.shown("bike1"));
    EXPECT_FALSE(s.shown("bike2"));
    EXPECT_FALSE(s.shown("bike3"));
    EXPECT_TRUE(s.shown("play"));
    EXPECT_TRUE(s.shown("next"));
    for (const char* hidden : {"buy", "back", "prices", "unlockpanel"}) EXPECT_FALSE(s.shown(hidden)) << hidden;
    // The opening label is in capitals, while coming back to the first bus writes "Free"; the
    // browsing test pins that other spelling.
    EXPECT_EQ(s.text("carprice"), "FREE");
    EXPECT_EQ(s.text("score"), "700");
    EXPECT_TRUE(s.up("maincanvas"));
    for (const char* closed : {"buycar", "popup", "notEnoughscr"}) EXPECT_FALSE(s.up(closed)) << closed;
}

TEST(Garage, BrowsingShowsThePriceOfALockedBusAndPlayForAnOwnedOne) {
    // Both runs have no coins, so ownership alone decides between the price with Buy and the Play
    // button.
    for (int owned : {0, 1}) {
        SCOPED_TRACE(owned ? "owned" : "locked");
        Garage s(0, owned);
        ASSERT_TRUE(s.tap("next"));
        EXPECT_EQ(gameplay::count, 1);
        EXPECT_TRUE(s.shown("bike2"));
        EXPECT_FALSE(s.shown("bike1"));
        EXPECT_FALSE(s.shown("next")) << "the second bus is the last";
        EXPECT_TRUE(s.shown("back"));
        EXPECT_EQ(s.shown("prices"), !owned);
        EXPECT_EQ(s.shown("buy"), !owned);
        EXPECT_EQ(s.shown("play"), bool(owned));
        EXPECT_TRUE(s.w->log().contains("Green"));
        EXPECT_EQ(s.w->log().contains("Desert"), bool(owned));
        if (!owned) {
            // The same 1500 coins that the buying test spends, shown with a thousands separator.
            EXPECT_EQ(s.text("carprice"), "1,500");
            EXPECT_EQ(s.text("unlocktext"), "This item will automatically unlocked after level 3");
        }
        // The button is hidden on the last bus, so the method is called directly to reach its own
        // bound; without one, count would become 2 with no bus there.
        s.g().nextteam();  // at the last position: nothing moves
        EXPECT_EQ(gameplay::count, 1);

        ASSERT_TRUE(s.tap("back"));
        EXPECT_EQ(gameplay::count, 0);
        EXPECT_TRUE(s.shown("bike1"));
        EXPECT_FALSE(s.shown("bike2"));
        EXPECT_TRUE(s.shown("play"));
        EXPECT_TRUE(s.shown("next"));
        for (const char* hidden : {"prices", "back", "buy"}) EXPECT_FALSE(s.shown(hidden)) << hidden;
        EXPECT_EQ(s.text("carprice"), "Free");
    }
}

TEST(Garage, BuyingNeedsTheWholePriceAndSpendsItOnce) {
    // dialog tells whether Buy opens the confirm question or the refusal; the two After values are
    // the prefs once that dialog has been answered.
    struct Case {
        int coins;
        bool dialog;
        int coinsAfter, car1After;
    };
    // The edges of the price: 1500 is just enough and leaves 0, 1499 is one short and stays as it
    // is, and 4000 leaves 4000 - 1500 = 2500.
    for (const Case& c : {Case{1500, true, 0, 1}, Case{1499, false, 1499, 0}, Case{4000, true, 2500, 1}}) {
        SCOPED_TRACE(c.coins);
        Garage s(c.coins);
        s.tap("next");
        // Buy merely picks a dialog. The coins move at the confirm, as the cancelled purchase in
        // the next test shows by keeping its 2000.
        ASSERT_TRUE(s.tap("buy"));
        EXPECT_EQ(s.up("buycar"), c.dialog);
        EXPECT_EQ(s.up("notEnoughscr"), !c.dialog);
        EXPECT_FALSE(s.up("maincanvas"));
        EXPECT_EQ(s.w->log().contains("Ye chez"), c.dialog);
        // Each dialog has its own button, and either one must bring the main canvas back.
        ASSERT_TRUE(s.tap(c.dialog ? "buycar/BUYCAR" : "notEnoughscr/OK"));
        EXPECT_EQ(s.coins(), c.coinsAfter);
        EXPECT_EQ(s.car1(), c.car1After);
        EXPECT_TRUE(s.up("maincanvas"));
        EXPECT_FALSE(s.up("buycar"));
        EXPECT_EQ(s.text("score"), std::to_string(c.coinsAfter));
        EXPECT_EQ(s.shown("play"), c.dialog);
        EXPECT_EQ(s.shown("buy"), !c.dialog);
    }
}

// The confirm reads the store again: coins spent or a bus won meanwhile spend nothing.
TEST(Garage, ConfirmingSpendsNothingOnAnOwnedBusOrAShortBalance) {
    struct Case {
        const char* meanwhile;
        int coins, car1;
        bool notEnoughShown;
    };
    // Written to the prefs after the dialog has opened. The first case could still pay, so a
    // confirm that skipped the ownership check would leave 500 of the 2000; the second has 1000
    // against a price of 1500 and must get the refusal instead.
    for (const Case& c : {Case{"won level 3", 2000, 1, false}, Case{"coins spent", 1000, 0, true}}) {
        SCOPED_TRACE(c.meanwhile);
        Garage s(2000);
        s.tap("next");
        s.tap("buy");
        // The balance of 2000 covers the price, so the confirm dialog has to be up before the
        // prefs change beneath it; otherwise the case would test Buy and not the confirm.
        ASSERT_TRUE(s.up("buycar"));
        s.w->prefs().setInt(SavedKeys::TotalScore, c.coins);
        s.w->prefs().setInt(SavedKeys::Car1, c.car1);
        s.tap("buycar/BUYCAR");
        EXPECT_EQ(s.coins(), c.coins);
        EXPECT_EQ(s.car1(), c.car1);
        EXPECT_FALSE(s.up("buycar"));
        EXPECT_EQ(s.up("notEnoughscr"), c.notEnoughShown);
        EXPECT_EQ(s.shown("play"), c.car1 == 1);
    }
    // Declining closes the dialog, and the full balance shows that opening it reserved nothing.
    Garage cancel(2000);
    cancel.tap("next");
    cancel.tap("buy");
    cancel.tap("buycar/DNTBUYCAR");
    EXPECT_FALSE(cancel.up("buycar"));
    EXPECT_TRUE(cancel.up("maincanvas"));
    EXPECT_EQ(cancel.coins(), 2000);
}

// The unlock offer's video, through the facade, reports to the garage alone: watched, the bus
// is owned; closed early or not shown, nothing changes, and a bus already owned stays owned.
TEST(Garage, UnlockVideoOwnsTheBusOnlyWhenWatchedAndNeverTakesOneAway) {
    // mode is the value of the "ads" setting that decides how the video ends; noVideoLine is the
    // panel's text right after the tap, empty when a video does start.
    struct Case {
        const char* mode;
        int car1Before, car1After;
        bool buyShown;
        const char* noVideoLine;
    };
    const Case cases[] = {
        {"fill", 0, 1, false, ""},
        {"close-early", 0, 0, true, ""},
        {"none", 0, 0, true, "No video is ready right now. Try again later."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Garage s(0, c.car1Before);
        s.w->settings().set("ads", c.mode);
        // Set beforehand so that a reward which also reached the level skip would show up as a
        // SavedQuest above 0 at the end.
        s.w->prefs().setInt(SavedKeys::SkipLevel, 1);
        s.tap("next");
        ASSERT_TRUE(s.tap("prices/Unlock"));
        EXPECT_TRUE(s.shown("unlockpanel"));
        ASSERT_TRUE(s.tap("unlockpanel/watchVideo"));
        // Read before any frame runs: the refusal has to appear with the tap itself.
        EXPECT_EQ(s.text("unlockpanel/noVideo"), c.noVideoLine);
        // Leaves the video time to end and report; ownership is read after that.
        runFrames(*s.w, 30);
        EXPECT_EQ(s.car1(), c.car1After);
        EXPECT_EQ(s.shown("buy"), c.buyShown);
        EXPECT_EQ(s.shown("play"), !c.buyShown);
        EXPECT_EQ(s.w->prefs().getInt(SavedKeys::SavedQuest), 0) << "the garage's video skips no level";
        EXPECT_EQ(s.w->scenes().activeName(), "inappurchase");
    }
    // An owned bus hides its price and with it the unlock offer, so both outcomes are called
    // directly through member pointers. Neither may write car1 back to 0.
    for (void (gameplay::*outcome)() : {&gameplay::ifVideoNotWatched, &gameplay::ifVideoWatched}) {
        Garage owned(0, 1);
        owned.tap("next");
        (owned.g().*outcome)();
        EXPECT_EQ(owned.car1(), 1);
        EXPECT_TRUE(owned.shown("play"));
    }
    Garage declined(0);
    declined.tap("next");
    declined.tap("prices/Unlock");
    ASSERT_TRUE(declined.tap("unlockpanel/Notwatch"));
    EXPECT_FALSE(declined.shown("unlockpanel"));
}

// The camera eases toward the waypoint on show and then sits on it; browsing afterwards moves
// it in one frame. A camera that starts on the far waypoint measures no way to go and is on
// its own waypoint at once.
TEST(Garage, CameraGlidesToItsWaypointThenJumpsBetweenThem) {
    Garage s(0);
    gameplay& g = s.g();
    zb::Vec3 pos1 = g.pos1->transform().position(), pos2 = g.pos2->transform().position();
    // Length over speed is the glide's duration in seconds. At 60 frames a second, a length of 30
    // at speed 10 would take 3 seconds, hence 180 frames, plus 2 to absorb the cut to a whole
    // number.
    float settle = g.journeyLength / g.speed;
    // Without a real distance at the start, the arrival check below would pass even if the camera
    // never moved.
    ASSERT_GT(zb::Vec3::distance(g.cam->transform().position(), pos1), 1.0f);
    runFrames(*s.w, static_cast<int>(settle * 60) + 2);
    EXPECT_LT(zb::Vec3::distance(g.cam->transform().position(), pos1), 1e-3f);
    s.tap("next");
    // A single frame is the point: a second glide would still be on its way here.
    runFrames(*s.w, 1);
    EXPECT_LT(zb::Vec3::distance(g.cam->transform().position(), pos2), 1e-3f);

    zb::World still;
    still.scenes().loadNow("inappurchase");
    gameplay& h = *still.findComponent<gameplay>(true);
    // Has to come between loadNow and the first frame, because the journey is measured when the
    // scene starts.
    h.cam->transform().setPosition(h.pos2->transform().position());  // before the scene starts
    runFrames(still, 2);
    EXPECT_EQ(h.journeyLength, 0);
    zb::Vec3 at = h.cam->transform().position();
    // With a length of 0, the share of the way covered can turn into 0 / 0. A NaN would fail the
    // distance check as well, but this names the cause.
    ASSERT_FALSE(std::isnan(at.x) || std::isnan(at.y) || std::isnan(at.z));
    EXPECT_LT(zb::Vec3::distance(at, h.pos1->transform().position()), 1e-3f);
}

TEST(Garage, PlayLeadsToTheLevelMapAndTheBackKeyToTheMenu) {
    Garage s(0);
    ASSERT_TRUE(s.tap("play"));
    runFrames(*s.w, 1);
    EXPECT_EQ(s.w->scenes().activeName(), "CrazylevelScene");

    // With no coins, Buy opens the refusal dialog, so the key is pressed while a dialog covers the
    // main canvas.
    Garage k(0);
    k.tap("next");
    k.tap("buy");
    k.w->input().queueKey(zb::Key::Escape, true);
    runFrames(*k.w, 1);
    EXPECT_EQ(k.w->scenes().activeName(), "MainMenu") << "from any state, dialogs included";
}

}  // namespace

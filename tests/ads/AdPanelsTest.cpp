/*
 * Runs the ad mediation inside a small world and checks what a player would see and be able to
 * tap. The fixture turns the panels on, loads a game scene that is one big button, and records the
 * ad events from the trace. Tests then ask for an ad, step frames, and look at the panels by path,
 * at the game's tap count and at the recorded events. The last test uses a bare world without the
 * fixture to check the behaviour with panels off.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CoreKit.hpp"
#include "platform/packages/AdMediation.hpp"
#include "platform/packages/BannerBridge.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiRect.hpp"

namespace {

// A world with ad panels on, a game button covering the screen under them, ad calls recorded.
struct AdPanelsWorld : ::testing::Test {
    zb::World w;
    std::vector<nlohmann::json> ads;
    int gameTaps = 0;

    AdPanelsWorld() {
        w.settings().set("ad-panels", "on");
        // Added before the scene loads, so ad events are recorded from the start; other trace
        // events are dropped.
        w.trace().addSink([this](const nlohmann::json& e) {
            if (e.value("type", "") == "ad") ads.push_back(e);
        });
        // This builder runs at each load of "Game", so a reload makes a new button, while gameTaps
        // lives in the fixture and keeps counting. At sort order 5, the canvas is one that a
        // blocking panel has to lie above.
        w.scenes().add("Game", [this](zb::World& world) {
            zb::SceneObject& canvas = world.create("gameCanvas");
            canvas.add<zb::Canvas>().sortOrder = 5;
            canvas.add<zb::UiRect>(0, 0, 1280, 720);
            zb::SceneObject& play = world.create("playButton", &canvas);
            play.add<zb::UiRect>(0, 0, 1280, 720);
            play.add<zb::Image>();
            play.add<zb::Button>().addListener([this] { ++gameTaps; });
        });
        w.scenes().loadNow("Game");
        w.frame(kStep);
    }
    zb::AdMediation& mediation() { return zb::AdMediation::of(w); }
    // Steps whole frames at 60 to the second, whatever the time scale. The extra frame makes up
    // for the truncation: runFor(2) steps 121 frames, just past two seconds.
    void runFor(double realSeconds) { runFrames(w, static_cast<int>(realSeconds * 60) + 1); }
    // False both for a panel that is hidden and for one that was never built.
    bool shown(const std::string& path) {
        zb::SceneObject* o = w.find(path);
        return o && o->shownInHierarchy();
    }
    bool click(const std::string& path) {
        zb::SceneObject* o = w.find(path);
        return o && w.ui().tapObject(*o);
    }
    // Judges by whether the button's listener ran, not by what tapObject returns. The "Game" scene
    // must be loaded, since the button is looked up without a null check.
    bool tapGame() {
        int before = gameTaps;
        w.ui().tapObject(*w.find("playButton"));
        return gameTaps > before;
    }
    // Searches from the newest event back, so a repeated call gives its latest record.
    std::optional<nlohmann::json> last(const std::string& call) const {
        for (auto it = ads.rbegin(); it != ads.rend(); ++it)
            if (it->value("call", "") == call) return *it;
        return std::nullopt;
    }
};

// The video waits for the player's Close, however long, and counts only if its panel stayed
// open 5 s of real time, paused game or not.
TEST_F(AdPanelsWorld, RewardedVideoCompletesOnlyWhenClosedAfterItsCountdown) {
    // The fill cases lie on both sides of the 5 s mark, at 5.05 and at 2, each with the game
    // paused and running. The close-early mode reports false even after 6 s, so there the time
    // open does not decide.
    struct Case {
        const char* mode;
        float timeScale;
        double openFor;
        bool completed;
    } cases[] = {{"fill", 0, 5.05, true},  {"fill", 1, 5.05, true},  {"fill", 0, 2, false},
                 {"fill", 1, 2, false},    {"fill", 0, 30, true},    {"close-early", 1, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " scale " + std::to_string(c.timeScale) + " open " + std::to_string(c.openFor));
        w.settings().set("ads", c.mode);
        w.setTimeScale(c.timeScale);
        std::vector<bool> results;
        mediation().showRewardedVideo([&](bool completed) { results.push_back(completed); });
        runFor(c.openFor);
        EXPECT_TRUE(results.empty()) << "only the player closes the panel";
        EXPECT_TRUE(shown("AdMediation/videoPanel"));
        EXPECT_FALSE(tapGame()) << "the panel takes every tap";
        ASSERT_TRUE(click("AdMediation/videoPanel/Close"));
        EXPECT_EQ(results, std::vector<bool>{c.completed});
        EXPECT_FALSE(shown("AdMediation/videoPanel"));
        EXPECT_FALSE(mediation().rewardedVideoPlaying());
        // If no such event was recorded, the empty json yields null here, which fails the
        // comparison with a bool instead of throwing.
        EXPECT_EQ(last("closed").value_or(nlohmann::json{})["completed"], c.completed);
        EXPECT_EQ(last("rewardedClosed").value_or(nlohmann::json{})["completed"], c.completed);
        // Another second of frames would bring out a late second report for the same video.
        runFor(1);
        EXPECT_EQ(results.size(), 1u) << "one report per video";
    }
}

TEST_F(AdPanelsWorld, VideoPanelCountsDownInRealTime) {
    w.setTimeScale(0);
    mediation().showRewardedVideo([](bool) {});
    auto line = [&] { return w.find("AdMediation/videoPanel/Countdown")->get<zb::Text>()->text; };
    EXPECT_EQ(line(), "Reward in 5 s");
    // 193 frames are about 3.22 s, which leaves 1.78 s, shown rounded up as 2. The 121 frames
    // after that bring the total to about 5.23 s, past the end of the countdown.
    runFor(3.2);
    EXPECT_EQ(line(), "Reward in 2 s");
    runFor(2);
    EXPECT_EQ(line(), "Reward earned");
}

TEST_F(AdPanelsWorld, NoVideoReadyShowsNothing) {
    w.settings().set("ads", "none");
    bool called = false;
    mediation().showRewardedVideo([&](bool) { called = true; });
    mediation().showInterstitial("AdMob");
    // Longer than the 5 s countdown, so a callback that was merely delayed would show up too.
    runFor(6);
    EXPECT_FALSE(called);
    EXPECT_EQ(w.find("AdMediation")->child(0), nullptr) << "no panel built";
    EXPECT_TRUE(tapGame());
}

TEST_F(AdPanelsWorld, InterstitialBlocksTheGameUntilClosedAndOutlivesASceneLoad) {
    mediation().showInterstitial("Chartboost");
    w.frame(kStep);
    ASSERT_TRUE(shown("AdMediation/adPanel"));
    EXPECT_EQ(w.find("AdMediation/adPanel/Network")->get<zb::Text>()->text, "A simulated ad from Chartboost");
    EXPECT_FALSE(tapGame());
    EXPECT_EQ(gameTaps, 0);

    // Unlike loadNow, this load is given two frames to take effect before the panel is looked at.
    w.scenes().load("Game");
    runFrames(w, 2);
    EXPECT_TRUE(shown("AdMediation/adPanel")) << "the ad stays on top of the next scene";
    EXPECT_FALSE(tapGame());

    ASSERT_TRUE(click("AdMediation/adPanel/Close"));
    EXPECT_FALSE(shown("AdMediation/adPanel"));
    EXPECT_FALSE(mediation().interstitialShown());
    auto closed = last("closed");
    ASSERT_TRUE(closed);
    // Videos and interstitials both log "closed"; the "ad" field tells which one this was.
    EXPECT_EQ((*closed)["ad"], "interstitial");
    EXPECT_EQ((*closed)["network"], "Chartboost");
    EXPECT_TRUE(tapGame());

    mediation().showInterstitial("AdMob");  // the panel built once shows again
    EXPECT_TRUE(shown("AdMediation/adPanel"));
    EXPECT_EQ(w.find("AdMediation/adPanel/Network")->get<zb::Text>()->text, "A simulated ad from AdMob");
}

// A video asked for while an interstitial is open draws over it and is closed first.
TEST_F(AdPanelsWorld, VideoOverInterstitial) {
    mediation().showInterstitial("AppLovin");
    mediation().showRewardedVideo([](bool) {});
    // The video's Close has to take this tap while the interstitial is still open, and must leave
    // that one standing.
    ASSERT_TRUE(click("AdMediation/videoPanel/Close"));
    EXPECT_FALSE(shown("AdMediation/videoPanel"));
    EXPECT_TRUE(shown("AdMediation/adPanel"));
    ASSERT_TRUE(click("AdMediation/adPanel/Close"));
    EXPECT_TRUE(tapGame());
}

TEST_F(AdPanelsWorld, BannersShowAsPanelsThatLeaveTheGameTappable) {
    auto& bridge = w.create("AdsObj").add<zb::BannerBridge>();
    bridge.requestBanner();
    EXPECT_FALSE(shown("AdMediation/rectangleBanner")) << "not loaded yet";
    // The banner counts as loaded only after kPlaySeconds; the 0.05 adds a few frames so that the
    // check does not fall on the boundary.
    runFor(zb::AdMediation::kPlaySeconds + 0.05);
    ASSERT_TRUE(shown("AdMediation/rectangleBanner"));
    const zb::UiRect* rect = w.find("AdMediation/rectangleBanner")->get<zb::UiRect>();
    EXPECT_EQ(rect->position, zb::Vec2(0, 45));
    EXPECT_EQ(rect->size, zb::Vec2(300, 250));
    EXPECT_EQ(w.find("AdMediation/rectangleBanner/Label")->get<zb::Text>()->text, "Ad");

    mediation().showBanner(zb::AdMediation::BannerPosition::Top, zb::AdMediation::BannerSize::Smart);
    ASSERT_TRUE(shown("AdMediation/topBanner"));
    EXPECT_EQ(w.find("AdMediation/topBanner")->get<zb::UiRect>()->position, zb::Vec2(0, 0));
    // The point is close to the corner where the top banner starts, and the game's button covers
    // the full 1280 by 720, so the tap has a listener under the banner.
    EXPECT_TRUE(w.ui().tap({150, 20})) << "a tap on a banner reaches the game under it";

    // One banner was asked for through the bridge and the other from the mediation itself, so both
    // are told to hide.
    bridge.hideBanner();
    mediation().hideBanner();
    EXPECT_FALSE(shown("AdMediation/rectangleBanner"));
    EXPECT_FALSE(shown("AdMediation/topBanner"));
}

// The setting is read as it stands at each frame: turned off in play, the banners go at the next
// frame; turned on again, they come back.
TEST_F(AdPanelsWorld, PanelsTurnedOffAndOnInPlayFollowAtTheNextFrame) {
    mediation().showBanner(zb::AdMediation::BannerPosition::Top, zb::AdMediation::BannerSize::Smart);
    w.frame(kStep);
    ASSERT_TRUE(shown("AdMediation/topBanner"));
    // The banner is requested once, before the loop, so its return at "on" must come from the
    // request the mediation still holds.
    for (const char* panels : {"off", "on", "off"}) {
        w.settings().set("ad-panels", panels);
        w.frame(kStep);
        EXPECT_EQ(shown("AdMediation/topBanner"), std::string(panels) == "on") << panels;
    }
}

// Off, the mediation keeps its headless behaviour: nothing built, videos close by themselves.
TEST(AdPanelsOff, NothingShownAndVideosCloseByThemselves) {
    // No "ad-panels" setting is made here, so this covers the default.
    zb::World w;
    std::vector<bool> results;
    zb::AdMediation& mediation = zb::AdMediation::of(w);
    mediation.showInterstitial("AdMob");
    mediation.showBanner(zb::AdMediation::BannerPosition::Top, zb::AdMediation::BannerSize::Smart);
    mediation.showRewardedVideo([&](bool completed) { results.push_back(completed); });
    // Steps just past the play time; the video then reports completion with nobody tapping Close.
    runFrames(w, static_cast<int>(zb::AdMediation::kPlaySeconds * 60) + 2);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(w.find("AdMediation")->child(0), nullptr);
    // No scene is loaded in this world, so anything in the draw list would have come from the ads.
    EXPECT_TRUE(w.ui().drawList().empty());
}

}  // namespace

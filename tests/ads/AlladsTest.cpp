/*
 * Drives the ad facade and the mediation package under it through a headless world and checks what
 * they leave behind: traced ad calls, keys in the preferences, the active scene and log lines. A
 * skip request travels as a stored key: a test sets it, a video is shown or its closing is
 * reported directly, and the facade then pays the skip by raising the saved quest and opening the
 * level map, or drops the key. The "ads" setting picks whether videos fill, are missing or close
 * early. Reports arrive frames after the show call, so tests must run frames before reading a
 * result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ads/Allads.hpp"
#include "core/CoreKit.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/packages/AdMediation.hpp"

namespace {

// A world with a menu scene holding the facade and an empty level map; ad calls are recorded.
struct AlladsWorld : ::testing::Test {
    zb::World w;
    std::vector<nlohmann::json> ads;

    AlladsWorld() {
        // The sink goes in before the first scene loads, because the facade makes its consent and
        // initialize calls while starting and the tests below count them.
        w.trace().addSink([this](const nlohmann::json& e) {
            if (e.value("type", "") == "ad") ads.push_back(e);
        });
        // Each load of this scene builds a new facade object, so loading it again puts a second
        // one beside the survivor. The level map stays empty because tests only ask whether it
        // became the active scene.
        w.scenes().add("AdsMenu", [](zb::World& world) { world.create("Allads").add<Allads>(); });
        w.scenes().add("CrazylevelScene", [](zb::World& world) { world.create("container"); });
        w.scenes().loadNow("AdsMenu");
        w.frame(kStep);
    }
    // Each comparison adds 0 or 1. An event without a "call" field reads as an empty name, so it
    // counts for no named call.
    int calls(const std::string& name) const {
        int n = 0;
        for (const auto& e : ads) n += e.value("call", "") == name;
        return n;
    }
    // Counts 60 frames to a second and adds one to get past the end: 2.5 seconds gives 150 + 1 =
    // 151 frames.
    void runFor(double realSeconds) { runFrames(w, static_cast<int>(realSeconds * 60) + 1); }
    zb::Preferences& prefs() { return w.prefs(); }
};

TEST_F(AlladsWorld, OneFacadeSurvivesSceneLoadsAndStartsThePackageOnce) {
    Allads* first = Allads::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->mStartAppInitialized);
    EXPECT_TRUE(zb::AdMediation::of(w).consent());
    // This is an assertion rather than an expectation because the next two lines index the list.
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].value("call", ""), "consent") << "consent is recorded before the networks come up";
    EXPECT_EQ(ads[1].value("call", ""), "initialize");

    // Two reloads each offer another facade. The frames after each load let it take effect and the
    // newcomer go away; the call counts below still include the first start, so 1 means no reload
    // started the package again.
    for (int load = 0; load < 2; ++load) {
        w.scenes().load("AdsMenu");
        runFrames(w, 2);
    }
    EXPECT_EQ(Allads::instance.get(), first);
    EXPECT_EQ(w.findComponents<Allads>(true).size(), 1u);
    EXPECT_EQ(calls("initialize"), 1);
    EXPECT_EQ(calls("consent"), 1);
}

// The package keeps the consent in the game's store, so a later run of the app still has it.
TEST(AlladsConsent, GrantedConsentIsKeptInTheStoreAcrossRuns) {
    std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "ads-consent-prefs.db";
    // A file left by an earlier test run could already hold the consent and would break the first
    // expectation below.
    std::filesystem::remove(file);
    {
        // The block ends the first world before the second opens the same file, so the second
        // reads what was really stored.
        zb::World w;
        // The file store must be in place before the facade starts, otherwise the consent would go
        // to the world's default store and not to the file.
        w.setPrefs(zb::Preferences::openFile(file, w.log(), w.trace()));
        EXPECT_FALSE(zb::AdMediation::of(w).consent());
        w.scenes().add("AdsMenu", [](zb::World& world) { world.create("Allads").add<Allads>(); });
        w.scenes().loadNow("AdsMenu");
        w.frame(kStep);
    }
    zb::World restarted;
    restarted.setPrefs(zb::Preferences::openFile(file, restarted.log(), restarted.trace()));
    // No scene is loaded in this world, so no facade has granted anything here and the consent can
    // only have come from the file.
    EXPECT_TRUE(zb::AdMediation::of(restarted).consent());
    std::filesystem::remove(file);
}

// Reports the closing directly, without a video. Paying means four things together: the quest goes
// from 3 to 4, the skip key is removed so it cannot pay twice, the watched flag is set, and the
// level map opens.
TEST_F(AlladsWorld, CompletedVideoPaysTheWaitingSkip) {
    prefs().setInt(SavedKeys::SavedQuest, 3);
    prefs().setInt(SavedKeys::SkipLevel, 1);
    Allads::instance->CompleteMethod(true);
    // The frame lets a scene load requested by the report take effect before the active scene is
    // read.
    w.frame(kStep);
    EXPECT_EQ(prefs().getInt(SavedKeys::SavedQuest), 4);
    EXPECT_FALSE(prefs().hasKey(SavedKeys::SkipLevel));
    EXPECT_EQ(prefs().getInt(SavedKeys::WatchYes), 1);
    EXPECT_TRUE(w.log().contains("completedvideo"));
    EXPECT_EQ(w.scenes().activeName(), "CrazylevelScene");
}

// The two halves depend on each other. The early closing must also drop the waiting skip, or the
// completed report that follows would find it and raise the quest to 4.
TEST_F(AlladsWorld, VideoClosedEarlyOrWithoutSkipPaysNothing) {
    prefs().setInt(SavedKeys::SavedQuest, 3);
    prefs().setInt(SavedKeys::SkipLevel, 1);
    Allads::instance->CompleteMethod(false);
    // Without this frame a scene load requested by mistake would still be pending, and the check
    // on the active scene would pass for the wrong reason.
    w.frame(kStep);
    EXPECT_EQ(prefs().getInt(SavedKeys::SavedQuest), 3);
    EXPECT_FALSE(prefs().hasKey(SavedKeys::WatchYes));
    EXPECT_FALSE(w.log().contains("completedvideo"));
    EXPECT_EQ(w.scenes().activeName(), "AdsMenu");
    // The closing line reaches the trace even though the debug option is off here; the option
    // governs only what is shown on screen.
    EXPECT_EQ(ads.back().value("text", ""), "Closed rewarded from:  -> Completed False");

    Allads::instance->CompleteMethod(true);  // watched, but no skip was asked for
    w.frame(kStep);
    EXPECT_EQ(prefs().getInt(SavedKeys::WatchYes), 1);
    EXPECT_EQ(prefs().getInt(SavedKeys::SavedQuest), 3);
    EXPECT_EQ(w.scenes().activeName(), "AdsMenu");
}

// A skip whose video never played to the end (none ready, closed early) is dropped: a later
// video that no skip asked for pays no level.
TEST_F(AlladsWorld, AStaleSkipNeverTurnsALaterVideoIntoASkip) {
    struct Case {
        const char* how;
        // Puts the world into the case's ad mode, stores a skip and asks for a video that will not
        // finish.
        std::function<void()> leaveSkip;
    };
    const Case cases[] = {
        {"no video ready",
         [this] {
             w.settings().set("ads", "none");
             prefs().setInt(SavedKeys::SkipLevel, 1);
             Allads::instance->ShowRewardedVideo();
         }},
        {"closed early",
         [this] {
             w.settings().set("ads", "close-early");
             prefs().setInt(SavedKeys::SkipLevel, 1);
             Allads::instance->ShowRewardedVideo();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        prefs().setInt(SavedKeys::SavedQuest, 3);
        c.leaveSkip();
        // Both cases get the full play time. With no video ready nothing plays, but when one
        // closes early the key may stay until the closing is reported.
        runFor(zb::AdMediation::kPlaySeconds);
        EXPECT_FALSE(prefs().hasKey(SavedKeys::SkipLevel));

        w.settings().set("ads", "fill");
        Allads::instance->ShowRewardedVideo();  // a video no skip asked for
        runFor(zb::AdMediation::kPlaySeconds);
        // The flag is set, not counted: the second case watches another full video and still reads
        // 1.
        EXPECT_EQ(prefs().getInt(SavedKeys::WatchYes), 1);
        // The quest was reset to 3 at the top of the loop, so 4 here would mean the old skip was
        // paid by this video.
        EXPECT_EQ(prefs().getInt(SavedKeys::SavedQuest), 3);
        EXPECT_EQ(w.scenes().activeName(), "AdsMenu");
    }
}

// No video plays before the facade starts, so a skip found in the store then was left by an
// earlier run that ended during its video.
TEST(AlladsStart, DropsASkipLeftByAnEarlierRun) {
    // The fixture is not used because its constructor already starts a facade, and here the skip
    // has to be in the store before that start.
    zb::World w;
    w.prefs().setInt(SavedKeys::SkipLevel, 1);
    w.scenes().add("AdsMenu", [](zb::World& world) { world.create("Allads").add<Allads>(); });
    w.scenes().loadNow("AdsMenu");
    w.frame(kStep);
    EXPECT_FALSE(w.prefs().hasKey(SavedKeys::SkipLevel));
}

// The garage's video reports to the garage alone, even with a skip waiting.
TEST_F(AlladsWorld, AVideoWithItsOwnOutcomeNeverPaysASkip) {
    for (const char* mode : {"fill", "close-early"}) {
        SCOPED_TRACE(mode);
        w.settings().set("ads", mode);
        prefs().setInt(SavedKeys::SavedQuest, 3);
        prefs().setInt(SavedKeys::SkipLevel, 1);
        // A list rather than a single flag, so that a callback that never ran or ran twice also
        // fails the comparison: "fill" must give exactly one true, "close-early" exactly one
        // false.
        std::vector<bool> outcomes;
        // The callback holds a reference to the list of this round, so the video has to finish
        // inside the runFor below, before the list goes out of scope.
        Allads::instance->ShowRewardedVideoFor([&](bool completed) { outcomes.push_back(completed); });
        runFor(zb::AdMediation::kPlaySeconds);
        EXPECT_EQ(outcomes, std::vector<bool>{std::string(mode) == "fill"});
        EXPECT_EQ(prefs().getInt(SavedKeys::SavedQuest), 3);
        EXPECT_EQ(w.scenes().activeName(), "AdsMenu");
    }
}

// The rewarded video through the mediation in each mode: the report comes later, never inside
// the show call, and only a video watched to the end pays the skip.
TEST_F(AlladsWorld, RewardedVideoInEachMediationMode) {
    // What one mode must produce: whether the show call reports a video, how many closings follow,
    // and the quest number afterwards when it starts at 0.
    struct Case {
        const char* mode;
        bool shown;
        int closedReports;
        int savedQuestAfter;
    };
    for (const Case& c : {Case{"fill", true, 1, 1}, Case{"none", false, 0, 0}, Case{"close-early", true, 1, 0}}) {
        SCOPED_TRACE(c.mode);
        // The "fill" round pays its skip and leaves for the level map, so each round returns to
        // the menu first. The facade survives the load, which keeps its instance usable.
        w.scenes().loadNow("AdsMenu");
        ads.clear();
        w.settings().set("ads", c.mode);
        prefs().setInt(SavedKeys::SavedQuest, 0);
        prefs().setInt(SavedKeys::SkipLevel, 1);

        Allads::instance->ShowRewardedVideo();
        ASSERT_EQ(calls("rewardedVideo"), 1);
        // The fallback is the opposite of the expected value, so an event without a "shown" field
        // fails instead of passing by default.
        EXPECT_EQ(ads.back().value("shown", !c.shown), c.shown);
        EXPECT_EQ(calls("rewardedClosed"), 0);
        w.frame(kStep);
        EXPECT_EQ(prefs().getInt(SavedKeys::SavedQuest), 0) << "reported within a frame";

        runFor(zb::AdMediation::kPlaySeconds);
        // In "none" no closing is ever reported, yet the skip below must still be gone; the failed
        // show call has to drop it by itself.
        EXPECT_EQ(calls("rewardedClosed"), c.closedReports);
        EXPECT_EQ(prefs().getInt(SavedKeys::SavedQuest), c.savedQuestAfter);
        EXPECT_FALSE(prefs().hasKey(SavedKeys::SkipLevel)) << "paid, or dropped with its video";
    }
}

// The refused second request must not drop the stored skip as a request with no video ready does,
// because the skip belongs to the video already playing. One closing and a quest raised from
// nothing to 1 show that it was paid once.
TEST_F(AlladsWorld, SecondRewardedRequestWhilePlayingIsRefused) {
    prefs().setInt(SavedKeys::SkipLevel, 1);
    Allads::instance->ShowRewardedVideo();
    Allads::instance->ShowRewardedVideo();
    EXPECT_FALSE(ads.back().value("shown", true));
    runFor(zb::AdMediation::kPlaySeconds);
    EXPECT_EQ(calls("rewardedClosed"), 1);
    EXPECT_EQ(prefs().getInt(SavedKeys::SavedQuest), 1);
}

TEST_F(AlladsWorld, CompletionArrivesWhileTheGameIsPaused) {
    prefs().setInt(SavedKeys::SkipLevel, 1);
    // At time scale 0 game time stands still, so the report has to be timed in real seconds; a
    // timer on game time would never fire.
    w.setTimeScale(0);
    Allads::instance->ShowRewardedVideo();
    runFor(zb::AdMediation::kPlaySeconds);
    EXPECT_EQ(prefs().getInt(SavedKeys::SavedQuest), 1);
}

// "close-early" counts as ready here: that mode cuts rewarded videos short but still fills
// interstitials and banners.
TEST_F(AlladsWorld, InterstitialsAndTopBannerFollowTheMode) {
    struct Case {
        const char* mode;
        bool ready;
    };
    using Op = void (Allads::*)();
    // Pairs each facade method with the network name its traced call must carry, so one loop body
    // can check them all through member pointers.
    const std::vector<std::pair<Op, const char*>> interstitials{{&Allads::AdmobInt, "AdMob"},
                                                                {&Allads::FbIntAd, "Facebook"},
                                                                {&Allads::ChartBoostIntAd, "Chartboost"},
                                                                {&Allads::ApplovinAd, "AppLovin"},
                                                                {&Allads::VideoNetworkIntAd, "VideoNetwork"}};
    for (const Case& c : {Case{"fill", true}, Case{"none", false}, Case{"close-early", true}}) {
        SCOPED_TRACE(c.mode);
        w.settings().set("ads", c.mode);
        for (const auto& [op, network] : interstitials) {
            (*Allads::instance.*op)();
            EXPECT_EQ(ads.back().value("call", ""), "interstitial");
            EXPECT_EQ(ads.back().value("network", ""), network);
            EXPECT_EQ(ads.back().value("shown", !c.ready), c.ready);
        }
        Allads::instance->AdmobBannershow();
        EXPECT_EQ(ads.back().value("position", ""), "top");
        EXPECT_EQ(ads.back().value("size", ""), "smart");
        // In "none" the request is still traced with its position and size, but no banner counts
        // as shown.
        EXPECT_EQ(zb::AdMediation::of(w).bannerShown(), c.ready);
        // Runs in "none" as well, where there is nothing to hide, and must leave the state false
        // there too.
        Allads::instance->AdmobBannerHide();
        EXPECT_FALSE(zb::AdMediation::of(w).bannerShown());
    }
}

TEST_F(AlladsWorld, DebugTextShowsOnlyInDebugMode) {
    zb::AdMediation& m = zb::AdMediation::of(w);
    m.debugText("hidden");
    // Text sent while the option is off is not shown. Switching it on below lets the next closing
    // report appear.
    EXPECT_EQ(m.shownDebugText(), "");
    m.debug = true;
    Allads::instance->CompleteMethod(true);
    EXPECT_EQ(m.shownDebugText(), "Closed rewarded from:  -> Completed True");
    m.debug = false;
    EXPECT_EQ(m.shownDebugText(), "") << "the line leaves the screen with the debug option";
}

}  // namespace

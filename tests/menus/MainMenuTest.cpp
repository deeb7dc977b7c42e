/*
 * Exercises the main menu: the reset on a first start, the rating stars, the outgoing links, the
 * exit question and the two ways into the game. Most tests go through openPastLoading(), because
 * the buttons come up after the gate and the loading bar. Effects that leave the menu, such as
 * sounds, ads and links, are read from the recorded trace, which grows for as long as the world
 * lives.
 */
#include <gtest/gtest.h>

#include "levels/GameManager.hpp"
#include "menus/MenuKit.hpp"
#include "menus/mainmenu.hpp"

namespace {

using MainMenu = MenuWorld;

TEST_F(MainMenu, FirstStartResetsOnceWithOneClickAndShowsTheBanner) {
    w.prefs().setInt("Quest", 5);
    w.prefs().setInt("FreeModeLock", 1);
    // failCounter is static and carries over between tests, so it gets a value here other than the
    // 1 expected after the start.
    GameManager::failCounter = 2;
    open();
    for (const char* key : {"LevelKey", "SavedQuest", "TotalScore", "car1", "car2"}) {
        // An absent key also reads as 0, so the value alone would not prove that the reset wrote
        // it.
        EXPECT_TRUE(w.prefs().hasKey(key)) << key;
        EXPECT_EQ(w.prefs().getInt(key), 0) << key;
    }
    EXPECT_FALSE(w.prefs().hasKey("FreeModeLock"));
    EXPECT_EQ(w.prefs().getInt("Quest"), 5) << "the reset leaves the level to play";
    EXPECT_EQ(GameManager::failCounter, 1);
    EXPECT_EQ(sounds(), 1);
    auto ads = tracedOf("ad", "call");
    EXPECT_NE(std::find(ads.begin(), ads.end(), "topBannerShow"), ads.end());

    // A balance that a second reset would wipe out; the load is queued and takes place in the
    // frames run next.
    w.prefs().setInt("TotalScore", 300);
    w.scenes().load("MainMenu");
    runFrames(w, 2);
    EXPECT_EQ(w.prefs().getInt("TotalScore"), 300) << "a second visit does not reset";
    // Sounds are counted from the beginning of the test, so still 1 means that the second visit
    // made none.
    EXPECT_EQ(sounds(), 1);
}

TEST_F(MainMenu, StarsShowUpToTheTappedOneAndAskForRatingOrMail) {
    openPastLoading();
    auto* menu = w.findComponent<mainmenu>();
    struct Case {
        int star;
        bool rate;
    };
    // Index 3 is where the mail button gives way to the rating. The step from 4 down to 1 checks
    // that stars lit earlier go out again, and it leaves 1 as the value the wrong indices below
    // must not change.
    for (Case c : {Case{0, false}, {2, false}, {3, true}, {4, true}, {1, false}}) {
        menu->StarsSelection(c.star);
        EXPECT_EQ(w.prefs().getInt("stars"), c.star);
        for (int i = 0; i < mainmenu::kStarCount; ++i)
            EXPECT_EQ(menu->stars[i]->object().shownInHierarchy(), i <= c.star) << "star " << c.star << " image " << i;
        EXPECT_EQ(shown("buttonRateUs"), c.rate) << c.star;
        EXPECT_EQ(shown("buttonWriteUs"), !c.rate) << c.star;
    }
    for (int wrong : {-1, 5, 100}) {
        menu->StarsSelection(wrong);
        EXPECT_TRUE(w.log().contains("No rating star " + std::to_string(wrong)));
        EXPECT_EQ(w.prefs().getInt("stars"), 1) << "a star that is not there changes nothing";
        EXPECT_TRUE(menu->stars[1]->object().shownInHierarchy());
        EXPECT_FALSE(menu->stars[2]->object().shownInHierarchy());
    }
    // star5 is index 4, so the tap has to replace the mail button left by star 1 with the rating.
    EXPECT_TRUE(tap("star5"));
    EXPECT_TRUE(shown("buttonRateUs")) << "the stars take taps";
}

TEST_F(MainMenu, LinksAreEncodedBeforeTheyAreOpened) {
    openPastLoading();
    auto* menu = w.findComponent<mainmenu>();
    // Holds characters with a meaning in a link: a bare & in the subject would begin a new
    // parameter, and a bare % would be read as an escape. The @ in the address stays as it is.
    menu->mailto = "help desk@vantoria.example";
    menu->subject = "Bugs & ideas?";
    menu->body = "Level 3?x=1&y=2 100%";
    menu->SendEmail();
    menu->Rateus();
    menu->more();
    const std::string mail = "mailto:help%20desk@vantoria.example?subject=Bugs%20%26%20ideas%3F"
                             "&body=Level%203%3Fx%3D1%26y%3D2%20100%25";
    EXPECT_TRUE(w.log().contains("url to open : " + mail));
    // The trace keeps the order of the three calls above: mail, rating, more.
    EXPECT_EQ(tracedOf("url", "url"), (std::vector<std::string>{mail, "market://details?id=com.vantoria.zembrook",
                                                                 "market://search?q=pub:%20Vantoria"}));
}

TEST_F(MainMenu, ExitAsksFirstAndStayingClosesTheQuestion) {
    openPastLoading();
    EXPECT_FALSE(shown("exitScreen"));
    EXPECT_TRUE(tap("Exiitscreen"));
    EXPECT_TRUE(shown("exitScreen"));
    // Asking to leave also requests a video ad, before the question has been answered.
    auto ads = tracedOf("ad", "network");
    EXPECT_NE(std::find(ads.begin(), ads.end(), "VideoNetwork"), ads.end());
    EXPECT_TRUE(tap("noexit"));
    EXPECT_FALSE(shown("exitScreen")) << "declining hides the screen";
    EXPECT_FALSE(w.system().quitRequested());

    w.input().queueKey(zb::Key::Escape, true);
    w.frame(kStep);
    EXPECT_TRUE(shown("exitScreen")) << "the back key asks too";
    EXPECT_TRUE(tap("Exit"));
    // Quitting is merely requested, so the world lives on and its analytics can still be read.
    EXPECT_TRUE(w.system().quitRequested());
    EXPECT_TRUE(sent("Game Exit"));
}

TEST_F(MainMenu, PlayGoesToTheLevelMapAndStartGameToTheGarageWithoutAClick) {
    openPastLoading();
    // Opening the menu has already made its click, so the checks compare with this count and not
    // with 0.
    int before = sounds();
    EXPECT_TRUE(tap("startGame"));
    w.frame(kStep);
    EXPECT_EQ(w.scenes().activeName(), "inappurchase");
    EXPECT_EQ(sounds(), before);

    w.scenes().loadNow("MainMenu");
    // The loading bar runs again on each visit. These are the same frames that openPastLoading()
    // plays, one in open() and kSteps + 1 after it.
    runFrames(w, LoadingCanvasMenu::kSteps + 2);
    EXPECT_TRUE(tap("PlayLevel"));
    w.frame(kStep);
    EXPECT_EQ(w.scenes().activeName(), "CrazylevelScene");
    EXPECT_EQ(sounds(), before + 1);
    EXPECT_TRUE(sent("Game Play"));
}

}  // namespace

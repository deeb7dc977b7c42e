/*
 * Taps the menu's share button and compares the recorded subject and text word for word, so any
 * change to the invitation has to be made here too.
 */
#include <gtest/gtest.h>

#include "menus/MenuKit.hpp"

namespace {

using Share = MenuWorld;

TEST_F(Share, TheShareButtonSendsTheTitleAndTheInvitationWithItsStoreLink) {
    openPastLoading();
    ASSERT_TRUE(tap("shareText"));
    EXPECT_EQ(tracedOf("share", "subject"), std::vector<std::string>{"Zembrook"});
    EXPECT_EQ(tracedOf("share", "text"),
              std::vector<std::string>{"PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK "
                                       "https://play.google.com/store/apps/details?id=com.vantoria.zembrook"});
}

}  // namespace

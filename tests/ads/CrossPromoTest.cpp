// The feed reader, the loader's pick and the tile's links, on a world without a network.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ads/JsonHelper.hpp"
#include "ads/StoreLink.hpp"
#include "ads/ids.hpp"
#include "ads/PromoKit.hpp"
#include "platform/ui/Image.hpp"

namespace {

// The store link of this app itself. The loader's pick knows its own entries by this link, not by
// their id.
const std::string kSelf = StoreLink::kWebPage + ids::PACKAGE_NAME;

// Builds an entry whose three picture addresses differ in one letter, so a test can tell which was
// chosen. The values follow the field order of Game.
Game game(const std::string& id, const std::string& link) {
    return {id, link, "http://127.0.0.1:1/" + id + "/i.png", "http://127.0.0.1:1/" + id + "/b.png",
            "http://127.0.0.1:1/" + id + "/n.png"};
}

TEST(JsonHelper, ReadsTheItemsInFeedOrderAndWritesThemBack) {
    const std::vector<Game> games{game("a", StoreLink::kWebPage + "com.example.a"), game("b", kSelf)};
    const std::string compact = JsonHelper::ToJson(games);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    // Finding the text at position 0 means that the output starts with it.
    EXPECT_EQ(compact.rfind(R"({"Items":[{)", 0), 0u) << compact;
    EXPECT_NE(JsonHelper::ToJson(games, true).find("\n    \"Items\""), std::string::npos);
    // The compact and the indented form must both read back to the same games in the same order.
    for (const std::string& text : {compact, JsonHelper::ToJson(games, true)}) {
        auto read = JsonHelper::FromJson<Game>(text);
        ASSERT_TRUE(read);
        EXPECT_EQ(*read, games);
    }
    // Members by exact name: others are ignored, absent ones read empty.
    auto partial = JsonHelper::FromJson<Game>(R"({"Items":[{"GameId":"x","gamelink":"y","More":1}]})");
    ASSERT_TRUE(partial);
    // "gamelink" differs from the real member name in case, so the link stays empty, and the
    // unknown "More" is ignored even though it is a number.
    EXPECT_EQ(partial->at(0), (Game{"x", "", "", "", ""}));
}

TEST(JsonHelper, TextThatIsNotAFeedReadsAsNothing) {
    // One bad entry spoils the whole text: a known member that is a number or null is refused,
    // while an absent one is accepted. The list also holds text cut off early, bytes that are not
    // UTF-8 and half of a surrogate pair.
    for (const char* text : {"", "<html>Not Found</html>", "[]", "{}", R"({"Items":{}})", R"({"Items":[1]})",
                             R"({"Items":[{"GameId":42}]})", R"({"Items":[{"GameLink":null}]})", R"({"Items":[{"Banner":"x"}],)",
                             "\xff\xfe{}", R"({"Items":[{"GameId":"\ud800"}]})"})
        EXPECT_FALSE(JsonHelper::FromJson<Game>(text)) << text;
}

TEST(StoreLink, OnlyStorePagesOfAnAppAreOpened) {
    // The package may stand anywhere in the query and other parameters may surround it. The
    // store's own scheme is accepted as well as its web page.
    const std::string ok[] = {
        StoreLink::kWebPage + "com.example.game",
        StoreLink::kWebPage + "com.example.game&hl=en",
        "https://play.google.com/store/apps/details?hl=en&id=com.Example_2.game",
        StoreLink::kAppScheme + "com.example.game",
    };
    for (const auto& link : ok) EXPECT_FALSE(StoreLink::refusal(link)) << link;
    // Each link is paired with a piece of the reason expected. The host has to match exactly, so a
    // longer host name, a user part before "@" or a port is enough to refuse it. A package without
    // a dot, a fragment, quotes and spaces are refused too.
    const std::pair<std::string, std::string> refused[] = {
        {"", "not a store page"},
        {"http://play.google.com/store/apps/details?id=com.example.game", "not a store page"},
        {"https://play.google.com.evil.test/store/apps/details?id=com.example.game", "not a store page"},
        {"https://play.google.com@evil.test/store/apps/details?id=com.example.game", "not a store page"},
        {"https://play.google.com:8443/store/apps/details?id=com.example.game", "not a store page"},
        {"https://play.google.com/store/apps/dev?id=com.example.game", "not a store page"},
        {"https://play.google.com/store/apps/details?id=", "not a store page"},
        {"https://play.google.com/store/apps/details?id=nodots", "not a store page"},
        {"https://play.google.com/store/apps/details?id=com.example.game#x", "not a store page"},
        {"https://play.google.com/store/apps/details?id=com.example.game&x=\"y\"", "not a store page"},
        {"https://play.google.com/store/apps/details?id=com.example.game&x=a b", "not a store page"},
        {"javascript:alert(1)", "not a store page"},
        {"file:///etc/passwd", "not a store page"},
        {"intent://details?id=com.example.game", "not a store page"},
        {"-https://play.google.com/store/apps/details?id=com.example.game", "starts with \"-\""},
        {StoreLink::kWebPage + "com.example.game\n", "control characters"},
        {StoreLink::kWebPage + "com.example.game&x=" + std::string(2100, 'a'), "longer than 2048 bytes"},
    };
    for (const auto& [link, why] : refused) {
        auto refusal = StoreLink::refusal(link);
        // Stops here when the link was accepted, since the next line reads the reason.
        ASSERT_TRUE(refusal) << link;
        EXPECT_NE(refusal->find(why), std::string::npos) << link << ": " << *refusal;
    }
}

TEST(StoreLink, TheReferrerJoinsTheQueryOrStartsOne) {
    EXPECT_EQ(StoreLink::withParameter("https://a.test/p?id=x", "r=1"), "https://a.test/p?id=x&r=1");
    EXPECT_EQ(StoreLink::withParameter("https://a.test/p", "r=1"), "https://a.test/p?r=1");
}

// Loads the first scene in the constructor, so the loader exists before a test body calls
// loader().
struct LoaderWorld : ::testing::Test {
    PromoKit kit{""};  // no feed address: no request
    CrossPromo& loader() { return *CrossPromo::ins; }
    LoaderWorld() { kit.load("PromoA"); }
};

TEST_F(LoaderWorld, OneLoaderLivesAcrossScenesAndAnEmptyAddressFetchesNothing) {
    CrossPromo* first = CrossPromo::ins.get();
    ASSERT_NE(first, nullptr);
    // Each scene load may bring another loader; the first must stay the only one.
    kit.load("PromoB");
    kit.load("PromoA");
    EXPECT_EQ(CrossPromo::ins.get(), first);
    EXPECT_EQ(kit.w.findComponents<CrossPromo>(true).size(), 1u);
    EXPECT_TRUE(kit.linesStarting(": Error").empty());
    EXPECT_FALSE(first->isloaded);
}

// A good text is read first, so that the bad ones have something to destroy. Each bad text must
// leave the list and the loaded flag alone and write one error line, three in all.
TEST_F(LoaderWorld, ATextThatIsNotAFeedLeavesWhatWasRead) {
    loader().ProcessJson(JsonHelper::ToJson(std::vector<Game>{game("a", StoreLink::kWebPage + "com.example.a")}));
    ASSERT_TRUE(loader().isloaded);
    const auto before = loader().loadedGames;
    for (const char* bad : {"<html/>", R"({"Items":7})", R"({"Items":[{"GameId":1}]})"}) {
        loader().ProcessJson(bad);
        EXPECT_EQ(loader().loadedGames, before) << bad;
        EXPECT_TRUE(loader().isloaded);
    }
    EXPECT_EQ(kit.linesStarting(": Error: the feed is not").size(), 3u);
}

// The first list has no candidate, and the pick must come back empty instead of drawing again
// forever. In the second, two of the four entries carry this app's link under different ids and
// must never be drawn.
TEST_F(LoaderWorld, ThePickIsNeverThisAppAndDrawsEveryOtherGameAlike) {
    loader().loadedGames = {game("self", kSelf)};
    EXPECT_FALSE(loader().LoadGame()) << "a feed of this app alone has no candidate (and does not loop)";
    loader().loadedGames = {game("self", kSelf), game("a", StoreLink::kWebPage + "com.example.a"), game("self2", kSelf),
                            game("b", StoreLink::kWebPage + "com.example.b")};
    std::map<std::string, int> drawn;
    for (int i = 0; i < 4000; ++i) ++drawn[loader().LoadGame().value().GameId];
    EXPECT_EQ(drawn.size(), 2u);
    // With two equal candidates, 4000 draws give 2000 each with a standard deviation of about 32,
    // so a tolerance of 200 practically never fails by chance.
    EXPECT_NEAR(drawn["a"], 2000, 200);
    EXPECT_NEAR(drawn["b"], 2000, 200);
}

TEST_F(LoaderWorld, ATileStartsAsATransparentInertRawImage) {
    zb::SceneObject& tile = *kit.w.find("Canvas/banner");
    EXPECT_EQ(tile.get<zb::Image>(), nullptr) << "the plain image gives way to a raw image";
    EXPECT_TRUE(kit.transparentAndInert("banner"));
    EXPECT_FALSE(kit.w.ui().tapObject(tile));
    EXPECT_FALSE(kit.tile("banner").currentGame) << "no feed was read when its scene started";
}

TEST_F(LoaderWorld, EachShapeAsksForItsOwnPictureAndATapOpensTheLinkWithTheReferrer) {
    Game g = game("a", StoreLink::kWebPage + "com.example.a");
    const std::pair<const char*, std::string> shapes[] = {{"banner", g.Banner}, {"interstitial", g.Interstitial}, {"native", g.Native}};
    for (const auto& [name, picture] : shapes) {
        // The game is set by hand because no feed is read in this world. The same game goes to
        // each tile, so only the tile's shape can decide which picture address comes back.
        kit.tile(name).currentGame = g;
        EXPECT_EQ(kit.tile(name).CurrentGameAdType(), picture) << name;
    }
    // Called directly, since a tile without a picture is inert and would not take a tap.
    kit.tile("banner").GameLink();
    ASSERT_EQ(kit.w.system().openedUrls().size(), 1u);
    EXPECT_EQ(kit.w.system().openedUrls()[0], g.GameLink + "&referrer=utm_source=Zembrook");
}

TEST_F(LoaderWorld, ALinkThatIsNotAStorePageIsRefusedWithOneLine) {
    // The query holds a well-formed package name, so only the host can be the reason for the
    // refusal.
    kit.tile("native").currentGame = game("evil", "https://evil.test/?id=com.example.a");
    kit.tile("native").GameLink();
    EXPECT_TRUE(kit.w.system().openedUrls().empty());
    auto lines = kit.linesStarting("Promoted game link refused: ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("evil"), std::string::npos) << "the remote link itself is not echoed";
}

}  // namespace

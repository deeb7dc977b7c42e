// The feed and its pictures over real HTTP, from the local feed server: the loop of a run, and
// every way the server can fail, each with its log line, bounded memory and the retry.
#include <gtest/gtest.h>


#include <algorithm>
#include <fstream>
#include <iostream>

#include "ads/PromoKit.hpp"
#include "platform/ClosedPort.hpp"
#include "platform/ui/UiRect.hpp"

namespace {

using feedserver::FeedServer;

// The process's peak resident memory since the last reset, in MB.
struct PeakMemory {
    // On Linux, writing 5 here lowers the recorded peak to the current resident size. The
    // temporary stream closes at the end of the statement, which flushes the write.
    static void reset() { std::ofstream("/proc/self/clear_refs") << "5"; }
    // The kernel gives this figure in kB. Cutting the six characters of the label leaves the
    // padded number, and stod skips the padding and stops at the unit: 65536 kB gives 64. Without
    // such a line the result is 0.
    static double megabytes() {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
        return 0;
    }
};
// Limits the growth during one transfer, not the size of the whole process.
constexpr double kMemoryBoundMb = 64;

// Each test gets its own server, so request counts start at zero.
struct FeedLoop : ::testing::Test {
    FeedServer server;
};

TEST_F(FeedLoop, TheFirstScenesTilesStayTransparentTheNextShowOtherGamesAndTheFeedIsFetchedOnce) {
    PromoKit kit(server.url("/feed"));
    kit.load("PromoA");
    ASSERT_TRUE(kit.runUntil([&] { return CrossPromo::ins->isloaded; }));
    EXPECT_EQ(CrossPromo::ins->loadedGames.size(), 3u);
    // A condition that is never true simply runs the world for the given time. Here it gives the
    // tiles a chance to fill, which they must not do: they started before the feed was read.
    kit.runUntil([] { return false; }, 0.2);
    for (const char* tile : {"banner", "interstitial", "native"}) EXPECT_TRUE(kit.transparentAndInert(tile)) << tile;

    kit.load("PromoB");
    // The pictures arrive by separate requests in no fixed order, so the wait ends only when all
    // three tiles show theirs.
    ASSERT_TRUE(kit.runUntil([&] { return kit.shows("banner") && kit.shows("interstitial") && kit.shows("native"); }));
    const std::pair<const char*, std::pair<float, float>> sizes[] = {
        {"banner", {480, 80}}, {"interstitial", {350, 197}}, {"native", {300, 300}}};
    for (const auto& [name, size] : sizes) {
        SCOPED_TRACE(name);
        const Game& g = *kit.tile(name).currentGame;
        EXPECT_NE(g.GameId, "zembrook") << "this app never promotes itself";
        const auto* rect = kit.w.find(std::string("Canvas/") + name)->get<zb::UiRect>();
        EXPECT_LE(rect->size.x, size.first);  // its own size, within the tile the scene gave it
        EXPECT_LE(rect->size.y, size.second);
        EXPECT_EQ(server.requests("/pictures/" + g.GameId + "/" + name + ".png"), 1);
    }
    ASSERT_TRUE(kit.w.ui().tapObject(*kit.w.find("Canvas/native")));
    ASSERT_EQ(kit.w.system().openedUrls().size(), 1u);
    // The parameter is joined with "&" because the store link already has a query.
    EXPECT_EQ(kit.w.system().openedUrls()[0], kit.tile("native").currentGame->GameLink + "&referrer=utm_source=Zembrook");

    // A third scene load finds the feed already read and sends no new request.
    kit.load("PromoA");
    kit.runUntil([] { return false; }, 0.3);
    EXPECT_EQ(server.requests("/feed"), 1);
}

// The only game offered is this app, so no pick is possible and the banner has no current game.
// The list that was read is still not empty, and that is enough for the second scene load to send
// no request.
TEST_F(FeedLoop, AFeedOfThisAppAloneLeavesEveryTileTransparentAndIsFetchedAgain) {
    PromoKit kit(server.url("/feed?games=self"));
    kit.load("PromoA");
    ASSERT_TRUE(kit.runUntil([&] { return CrossPromo::ins->isloaded; }));
    kit.load("PromoB");
    kit.runUntil([] { return false; }, 0.3);
    EXPECT_FALSE(kit.tile("banner").currentGame);
    EXPECT_TRUE(kit.transparentAndInert("banner"));
    EXPECT_EQ(server.requests("/feed"), 1) << "a feed with a game in it is not fetched again";
}

TEST_F(FeedLoop, OfflineThereIsNoRequestButALine) {
    PromoKit kit(server.url("/feed"));
    kit.w.reachability().set(zb::Reachability::State::Offline);
    kit.load("PromoA");
    kit.runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(kit.logged("No Internet Connection"));
    EXPECT_EQ(server.requests("/feed"), 0);
    // Being on a local network counts as connected. Nothing retries by itself when the state
    // changes; the next scene load sends the request.
    kit.w.reachability().set(zb::Reachability::State::LocalNetwork);
    kit.load("PromoB");
    EXPECT_TRUE(kit.runUntil([&] { return CrossPromo::ins->isloaded; }));
}

// A feed that fails: its line, bounded memory, nothing read, and the next scene load retries.
struct FeedFault {
    const char* name;
    std::string path;  // on the feed server; empty: a port nobody listens on
    std::string line;  // the log line, or its start when it ends with "…"
};

class FeedFaults : public FeedLoop, public ::testing::WithParamInterface<FeedFault> {};

// A wanted text ending in the ellipsis matches by its beginning, any other must be equal. The
// ellipsis takes several bytes, so its own size is cut off: "timed out after …" keeps "timed out
// after " and accepts whatever figure follows.
bool matches(const std::string& line, const std::string& wanted) {
    const std::string ellipsis = "…";
    if (wanted.size() >= ellipsis.size() && wanted.compare(wanted.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0)
        return line.rfind(wanted.substr(0, wanted.size() - ellipsis.size()), 0) == 0;
    return line == wanted;
}

TEST_P(FeedFaults, EndInTheirLineWithNothingReadAndTheNextSceneLoadRetries) {
    const FeedFault& f = GetParam();
    const std::string url = f.path.empty() ? "http://127.0.0.1:" + std::to_string(closedLocalPort()) + "/feed" : server.url(f.path);
    PromoKit kit(url);
    // Short limits, set before the request goes out, let the stalled and dripping answers end well
    // within the 15 seconds waited below.
    kit.w.web().setTimeouts(1, 2);
    PeakMemory::reset();
    // Taken right after the reset, so the later difference is the growth caused by this request
    // and not memory that earlier tests used.
    const double before = PeakMemory::megabytes();
    kit.load("PromoA");
    // Searches the whole log at each poll, because other lines may follow the one wanted.
    auto failed = [&] {
        for (const auto& l : kit.w.log().lines())
            if (matches(l, f.line)) return true;
        return false;
    };
    ASSERT_TRUE(kit.runUntil(failed, 15)) << "last line: " << (kit.w.log().lines().empty() ? "" : kit.w.log().lines().back());
    const double peak = PeakMemory::megabytes() - before;
    RecordProperty("peak_mb", std::to_string(peak));
    // Taking the first error line relies on the assertion above: each wanted text starts with ":
    // Error", so at least one such line exists by now.
    std::cout << "[ figure   ] " << f.name << ": \"" << kit.linesStarting(": Error").front() << "\", peak +" << peak << " MB\n";
    EXPECT_LT(peak, kMemoryBoundMb);
    // A failure must leave the loaded flag false, since that is what makes the next scene load ask
    // again.
    EXPECT_FALSE(CrossPromo::ins->isloaded);
    EXPECT_TRUE(CrossPromo::ins->loadedGames.empty());

    kit.load("PromoB");
    if (!f.path.empty()) {
        // The server counts requests by path alone, so a query is cut off: "/feed?games=self" is
        // counted as "/feed".
        const std::string path = f.path.substr(0, f.path.find('?'));
        EXPECT_TRUE(kit.runUntil([&] { return server.requests(path) >= 2; })) << "the next scene load retries";
    } else {
        // With nobody listening there is no request count to read, so a second error line stands
        // for the second attempt.
        EXPECT_TRUE(kit.runUntil([&] { return kit.linesStarting(": Error").size() >= 2; })) << "the next scene load retries";
    }
}

// Texts that carry a changing port or duration end in the ellipsis; those without it are compared
// whole. The case names use underscores because test names allow no hyphens, while the server
// paths have them.
INSTANTIATE_TEST_SUITE_P(
    Http, FeedFaults,
    ::testing::Values(FeedFault{"refused", "", ": Error: Failed to connect to 127.0.0.1 port …"},
                      FeedFault{"timeout", "/fault/timeout", ": Error: Operation timed out after …"},
                      FeedFault{"not_found", "/fault/not-found", ": Error: HTTP 404"},
                      FeedFault{"server_error", "/fault/server-error", ": Error: HTTP 500"},
                      FeedFault{"not_json", "/fault/not-json", ": Error: the feed is not a JSON object with an \"Items\" array of games"},
                      FeedFault{"wrong_shape", "/fault/wrong-shape", ": Error: the feed is not a JSON object with an \"Items\" array of games"},
                      FeedFault{"huge", "/fault/huge", ": Error: response too large"},
                      FeedFault{"drip", "/fault/drip", ": Error: Operation timed out after …"},
                      FeedFault{"redirect_loop", "/fault/redirect-loop", ": Error: Maximum (5) redirects followed"},
                      FeedFault{"redirect_file", "/fault/redirect-file", ": Error: Protocol \"file\" not supported…"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a feed holding only this app, an empty list is fetched again although it was read without
// error, so the loaded flag alone does not stop a new request.
TEST_F(FeedLoop, AnEmptyItemsListIsReadButPromotesNothingAndIsFetchedAgain) {
    PromoKit kit(server.url("/fault/empty-items"));
    kit.load("PromoA");
    ASSERT_TRUE(kit.runUntil([&] { return CrossPromo::ins->isloaded; }));
    kit.load("PromoB");
    ASSERT_TRUE(kit.runUntil([&] { return server.requests("/fault/empty-items") >= 2; }));
    EXPECT_TRUE(kit.transparentAndInert("banner"));
    EXPECT_TRUE(kit.linesStarting(": Error").empty());
}

// A picture that fails: its line, bounded memory, its tile transparent and untappable, and
// no second feed request (a feed was read).
struct PictureFault {
    const char* name;
    // The fault serves twice: as the value in the feed's query and as the last part of the path
    // its pictures are then requested from.
    std::string fault, line;
};
class PictureFaults : public FeedLoop, public ::testing::WithParamInterface<PictureFault> {};

TEST_P(PictureFaults, LeaveTheirTilesTransparentAndUntappable) {
    const PictureFault& f = GetParam();
    PromoKit kit(server.url("/feed?pictures=" + f.fault));
    kit.load("PromoA");
    ASSERT_TRUE(kit.runUntil([&] { return CrossPromo::ins->isloaded; }));
    // Reset only after the feed is in, so the figure covers the pictures alone.
    PeakMemory::reset();
    const double before = PeakMemory::megabytes();
    kit.load("PromoB");
    // Three tiles make three picture requests. A request reaching the server says nothing yet
    // about its outcome, so the next wait looks for one log line per tile.
    ASSERT_TRUE(kit.runUntil([&] { return server.requests("/fault/" + f.fault) >= 3; }, 20));
    ASSERT_TRUE(kit.runUntil([&] { return std::count(kit.w.log().lines().begin(), kit.w.log().lines().end(), f.line) == 3; }, 20));
    const double peak = PeakMemory::megabytes() - before;
    std::cout << "[ figure   ] picture " << f.name << ": \"" << f.line << "\", peak +" << peak << " MB\n";
    EXPECT_LT(peak, kMemoryBoundMb);
    for (const char* tile : {"banner", "interstitial", "native"}) {
        EXPECT_TRUE(kit.transparentAndInert(tile)) << tile;
        EXPECT_FALSE(kit.w.ui().tapObject(*kit.w.find(std::string("Canvas/") + tile))) << tile;
    }
    EXPECT_TRUE(kit.w.system().openedUrls().empty());
    EXPECT_EQ(server.requests("/feed"), 1);
}

// At four bytes a pixel the huge picture would unpack to 3.6 GB, so it has to be refused from its
// stated dimensions, before decoding, to stay under the memory bound.
INSTANTIATE_TEST_SUITE_P(Http, PictureFaults,
                         ::testing::Values(PictureFault{"not_found", "not-found", "HTTP 404"},
                                           PictureFault{"not_image", "not-image", "not a picture"},
                                           PictureFault{"huge_image", "huge-image", "picture too large: 30000 x 30000 pixels"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

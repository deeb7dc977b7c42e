// The loop of a run through the real binary, with the feed served by the local feed server.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "FeedServer.hpp"

extern char** environ;

namespace {

// Starts the binary and waits for it. Returns its exit code, -1 when it could not be started, or
// 128 plus the signal number when a signal ended it, so signal 11 gives 139.
int run(std::vector<std::string> args) {
    args.insert(args.begin(), ZEMBROOK_BINARY);
    // The pointers lead into the strings of args, which must not change from here on. The closing
    // null marks the end of the list for posix_spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, ZEMBROOK_BINARY, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(CrossPromoScenario, TheLoopOfARunWithTheFeedServedLocally) {
    feedserver::FeedServer server;
    const std::string trace = ::testing::TempDir() + "crosspromo_loop.trace";
    ASSERT_EQ(run({"--headless", "--scene", "inappurchase", "--feed-url", server.url("/feed"), "--script",
                   std::string(ZEMBROOK_TEST_DIR) + "/scenarios/feed/crosspromo_loop.zs", "--trace", trace}),
              0)
        << "trace: " << trace;
    EXPECT_EQ(server.requests("/feed"), 1);

    // The banner tapped is one of those the level map showed first: the pictures name their games.
    std::ifstream in(trace);
    // Collects the games whose banners were requested before the tap. Reading stops at the first
    // opened address, so later pictures cannot widen the set.
    std::set<std::string> bannerGames;
    std::string opened;
    const std::regex banner(R"(/pictures/([a-z]+)/banner\.png$)");
    for (std::string line; std::getline(in, line) && opened.empty();) {
        auto e = nlohmann::json::parse(line);
        std::smatch m;
        // Events without an address read as empty and match neither check.
        const std::string url = e.value("url", "");
        if (e["type"] == "http" && std::regex_search(url, m, banner)) bannerGames.insert(m[1]);
        if (e["type"] == "url") opened = url;
    }
    ASSERT_FALSE(bannerGames.empty());
    EXPECT_EQ(bannerGames.count("zembrook"), 0u) << "this app never promotes itself";
    const std::regex link(R"(https://play\.google\.com/store/apps/details\?id=com\.vantoria\.([a-z]+)&referrer=utm_source=Zembrook)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(opened, m, link)) << opened;
    // The last part of the opened package name must be a game id taken from the picture paths,
    // which ties the tap to a banner requested earlier.
    EXPECT_EQ(bannerGames.count(m[1]), 1u) << opened;
}

}  // namespace

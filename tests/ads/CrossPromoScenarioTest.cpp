// The loop of a run through the real binary, with the feed served by the local feed server.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "FeedServer.hpp"

extern char** environ;

namespace {

int run(std::vector<std::string> args) {
    args.insert(args.begin(), ZEMBROOK_BINARY);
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
    ASSERT_EQ(run({"--headless", "--scene", "MainMenu", "--feed-url", server.url("/feed"), "--script",
                   std::string(ZEMBROOK_TEST_DIR) + "/scenarios/feed/crosspromo_loop.zs", "--trace", trace}),
              0)
        << "trace: " << trace;
    EXPECT_EQ(server.requests("/feed"), 1);

    // The banner tapped is the one the level map showed: its picture names the game.
    std::ifstream in(trace);
    std::string bannerGame, opened;
    const std::regex banner(R"(/pictures/([a-z]+)/banner\.png$)");
    for (std::string line; std::getline(in, line);) {
        auto e = nlohmann::json::parse(line);
        std::smatch m;
        const std::string url = e.value("url", "");
        if (e["type"] == "http" && std::regex_search(url, m, banner) && opened.empty()) bannerGame = m[1];
        if (e["type"] == "url") opened = url;
    }
    ASSERT_FALSE(bannerGame.empty());
    EXPECT_NE(bannerGame, "zembrook");
    EXPECT_EQ(opened, "https://play.google.com/store/apps/details?id=com.vantoria." + bannerGame +
                          "&referrer=utm_source=Zembrook");
}

}  // namespace

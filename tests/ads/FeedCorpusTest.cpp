// Every seed and every once-failing input of the feed reader's fuzz target, replayed the same
// way the target reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/Game.hpp"
#include "ads/JsonHelper.hpp"
#include "ads/StoreLink.hpp"

namespace {

TEST(FeedCorpus, EveryKeptInputReadsSafelyAndWhatItReadsRoundTrips) {
    const std::filesystem::path dir = std::filesystem::path(ZEMBROOK_TEST_DIR) / ".." / "fuzz" / "corpus" / "feed";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        auto games = JsonHelper::FromJson<Game>(text);
        if (!games) continue;
        for (const Game& g : *games) StoreLink::refusal(g.GameLink);
        auto again = JsonHelper::FromJson<Game>(JsonHelper::ToJson(*games));
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *games);
    }
    EXPECT_GE(files, 9);
}

}  // namespace

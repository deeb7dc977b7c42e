#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// Every key the game keeps in the preferences store; all values are integers.
namespace SavedKeys {
inline constexpr const char* Quest = "Quest";            // level to play, 0-based
inline constexpr const char* SavedQuest = "SavedQuest";  // highest unlocked level, 0-based; absent on a first run
inline constexpr const char* TotalScore = "TotalScore";  // coin balance: change it only through addCoins
inline constexpr const char* Car1 = "car1";              // garage vehicle 1 owned
inline constexpr const char* Car2 = "car2";              // garage vehicle 2 owned
inline constexpr const char* TutorialSeen = "TutorialSeen";
inline constexpr const char* SkipLevel = "skiplvl";      // a level skip waits for a rewarded video
inline constexpr const char* WatchYes = "WatchYes";      // a rewarded video was watched to the end
inline constexpr const char* PrivacyPolicy = "PrivacyPolicy";
inline constexpr const char* Days = "Days";              // daily rewards claimed this cycle, 0..6
// The next moment a daily reward may be claimed, local date and time.
inline constexpr const char* Year = "year";
inline constexpr const char* Month = "month";
inline constexpr const char* Day = "day";
inline constexpr const char* Hour = "hour";
inline constexpr const char* Minute = "minute";
inline constexpr const char* Second = "second";
inline constexpr const char* Stars = "stars";            // rating star tapped, 0..4
inline constexpr const char* LevelKey = "LevelKey";      // level last tapped on the three-panel chooser
inline constexpr const char* FreeModeLock = "FreeModeLock";  // only ever deleted
}  // namespace SavedKeys

// The one rule for paying coins (wins, rewards, free coins) and for spending them: the balance
// stops at the integer limits instead of wrapping round to a negative number.
constexpr int32_t addCoins(int32_t balance, int64_t amount) {
    const int64_t sum = int64_t{balance} + std::clamp<int64_t>(amount, INT32_MIN * 2LL, INT32_MAX * 2LL);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

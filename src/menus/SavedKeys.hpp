#pragma once

// Every key the game keeps in the preferences store; all values are integers.
namespace SavedKeys {
inline constexpr const char* Quest = "Quest";            // level to play, 0-based
inline constexpr const char* SavedQuest = "SavedQuest";  // highest unlocked level, 0-based; absent on a first run
inline constexpr const char* TotalScore = "TotalScore";  // coin balance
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

/*
 * Creates the world with the session and prepares it in start. Storage comes first, then the run's
 * settings, and the scene last, so that its loading already meets all of them. An error return
 * leaves the world as far as it got.
 */
#include "app/GameSession.hpp"

#include <filesystem>

namespace zb::app {

GameSession::GameSession(AppOptions options)
    : options_(std::move(options)), world_(std::make_unique<World>()) {}

std::string GameSession::start() {
    World& w = *world_;
    std::optional<std::filesystem::path> saves = options_.prefsFile;
    if (!saves && !options_.headless) saves = Preferences::defaultPath();
    if (saves) {
        std::error_code ignored;  // a folder that cannot be made is reported by the preferences
        std::filesystem::create_directories(saves->parent_path(), ignored);
        // Set before the preferences open, because openFile is given this log to report to.
        w.log().setFile(saves->parent_path() / kLogFile);
        w.setPrefs(Preferences::openFile(*saves, w.log(), w.trace()));
    }
    // Has to follow setPrefs, or the values would go to the preferences it replaces. For a
    // repeated key the last value stands.
    for (const auto& [key, value] : options_.sets) w.prefs().setInt(key, value);

    w.settings().set("ads", options_.ads);
    if (options_.feedUrl) w.settings().set("feed-url", *options_.feedUrl);
    if (options_.seed) {
        w.settings().set("seed", std::to_string(*options_.seed));
        // A negative seed wraps to a large unsigned one: -1 becomes 2^64 - 1.
        w.random().seed(static_cast<uint64_t>(*options_.seed));
    }
    if (options_.offline) w.reachability().set(Reachability::State::Offline);
    if (options_.clock) {
        DateTime at;
        if (!DateTime::parse(*options_.clock, at)) return "--clock " + *options_.clock + " is not YYYY-MM-DDTHH:MM:SS";
        w.clock().set(at);
    }

    if (w.scenes().loadNow(options_.scene)) return {};
    std::string known;
    for (const auto& name : w.scenes().names()) known += " " + name;
    return "no scene named \"" + options_.scene + "\" (known:" + known + ")";
}

}  // namespace zb::app

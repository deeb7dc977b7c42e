#include "monkey/MonkeyWatcher.hpp"

#include <limits>

#include "levels/GameManager.hpp"
#include "menus/SavedKeys.hpp"

namespace zb::monkey {

namespace {

constexpr int kWinPay = 500;
constexpr const char* kPlayScene = "MainScene";

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

MonkeyWatcher::MonkeyWatcher(World& world, std::map<std::string, long>& scenesSeen)
    : world_(world), scenesSeen_(scenesSeen), balance_(world.prefs().getInt(SavedKeys::TotalScore)) {
    world.trace().addSink([this](const nlohmann::json& e) { see(e); });
}

void MonkeyWatcher::check() const {
    if (!fault_.empty()) throw Fault{fault_};
    const Preferences& prefs = world_.prefs();
    if (prefs.hasKey(SavedKeys::Quest) && (prefs.getInt(SavedKeys::Quest) < 0 || prefs.getInt(SavedKeys::Quest) > 11))
        throw Fault{"\"Quest\" is " + std::to_string(prefs.getInt(SavedKeys::Quest)) + ", not in 0..11"};
    if (GameManager::failCounter != 1 && GameManager::failCounter != 2)
        throw Fault{"failCounter is " + std::to_string(GameManager::failCounter) + ", not 1 or 2"};
    const float scale = world_.time().timeScale;
    if (scale != 0 && scale != 0.5f && scale != 1)
        throw Fault{"the time scale is " + std::to_string(scale) + ", not 0, 0.5 or 1"};
    if (prefs.getInt(SavedKeys::TotalScore) < 0)
        throw Fault{"the coin balance is " + std::to_string(prefs.getInt(SavedKeys::TotalScore))};
}

// Seen when it happens, so that what a frame did before a scene load counts for the scene it left.
void MonkeyWatcher::see(const nlohmann::json& e) {
    if (!fault_.empty()) return;  // the first fault is the one to report
    const std::string type = e.value("type", "");
    if (type == "scene") {
        ++scenesSeen_[e.value("name", "")];
        paidThisAttempt_ = 0;
    } else if (type == "prefs" && e.value("key", "") == SavedKeys::TotalScore && e.contains("value")) {
        seeBalance(e["value"].get<int64_t>());
    } else if (type == "analytics") {
        seeAnalytics(e.value("event", ""));
    } else if (type == "log" && startsWith(e.value("text", ""), "Error in ")) {
        fault_ = "a behaviour stopped: " + e.value("text", "");
    }
}

// In the play scene the balance only grows by a win's pay (less only at the integer limit), once
// an attempt.
void MonkeyWatcher::seeBalance(int64_t value) {
    const int64_t before = balance_;
    balance_ = value;
    if (world_.scenes().activeName() != kPlayScene || value <= before) return;
    ++wins_;
    if (value - before != kWinPay && value != std::numeric_limits<int32_t>::max())
        fault_ = "a win paid " + std::to_string(value - before) + " coins, not " + std::to_string(kWinPay);
    else if (++paidThisAttempt_ > 1)
        fault_ = "one attempt paid its win " + std::to_string(paidThisAttempt_) + " times";
}

// A level's success is told after its coins, never without them (unless the balance is full).
void MonkeyWatcher::seeAnalytics(const std::string& event) {
    if (startsWith(event, "Level Success") && paidThisAttempt_ == 0 && balance_ < std::numeric_limits<int32_t>::max())
        fault_ = "\"" + event + "\" without its " + std::to_string(kWinPay) + " coins";
}

}  // namespace zb::monkey

#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/World.hpp"

namespace zb::monkey {

// What must hold whatever the player does, watched through the trace as it happens and checked
// after every frame: "Quest" in 0..11, failCounter 1 or 2, the time scale 0, 0.5 or 1, coins never
// negative, a level's win paid once and in full, and no behaviour stopped by an error.
class MonkeyWatcher {
public:
    // Counts each scene the world loads in `scenesSeen`.
    MonkeyWatcher(World& world, std::map<std::string, long>& scenesSeen);
    // Throws a Fault naming what broke.
    void check() const;
    long wins() const { return wins_; }

    struct Fault {
        std::string what;
    };

private:
    void see(const nlohmann::json& e);
    void seeBalance(int64_t value);
    void seeAnalytics(const std::string& event);

    World& world_;
    std::map<std::string, long>& scenesSeen_;
    int64_t balance_ = 0;
    int paidThisAttempt_ = 0;  // an attempt begins with each scene load
    long wins_ = 0;
    std::string fault_;
};

}  // namespace zb::monkey

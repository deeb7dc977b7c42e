#pragma once
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "monkey/MonkeyWatcher.hpp"
#include "platform/core/World.hpp"

namespace zb::monkey {

// A seeded random player: taps whatever is visible (and whatever is not), presses keys, moves the
// stick and the driving controls, cuts the network and the ads, moves the clock on and now and
// then waits long enough for countdowns to run out. Scenes change through the game's own buttons
// and keys; when the game quits, or after a few thousand actions, the app opens again in a scene
// drawn at random. The same seed plays the same actions, so a fault's action number replays it.
class Monkey {
public:
    Monkey(unsigned seed, double seconds, std::optional<long> actions);
    // 0: the budget ran out with every invariant holding; 1: a fault, reported on stdout.
    int run();
    // What broke, where, the last actions and how to replay them.
    std::string report(const std::string& fault) const;

private:
    bool budgetLeft() const;
    void startApp();
    void act();
    void pressKey();
    void moveStick();
    void drive();
    void tapAButton();
    void tapAnywhere();
    void tapAt(Vec2 at);
    void frames(int n);
    int pick(int n);
    float axis();
    void remember(std::string action);
    std::string summary() const;

    unsigned seed_;
    double seconds_;
    std::optional<long> maxActions_;
    std::chrono::steady_clock::time_point deadline_;
    std::mt19937 rng_;
    std::unique_ptr<World> world_;
    std::unique_ptr<MonkeyWatcher> watcher_;
    std::deque<std::string> last_;
    std::map<std::string, long> scenesSeen_;
    long actions_ = 0, frames_ = 0, starts_ = 0, wins_ = 0;
    long lifeLeft_ = 0;  // actions before the app is opened again
};

}  // namespace zb::monkey

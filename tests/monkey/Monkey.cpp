// A seeded random player: taps whatever is visible (and whatever is not), presses keys, moves the
// stick and the driving controls, cuts the network and the ads, and moves the clock on, through
// every scene the game's own buttons reach, checking the game's invariants after every frame.
// Usage: zembrook_monkey SEED SECONDS   (exit 0: no fault found; 1: a fault, with the last actions)
#include <chrono>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "levels/GameManager.hpp"
#include "menus/SavedKeys.hpp"
#include "platform/core/World.hpp"
#include "platform/packages/AdMediation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiRect.hpp"

namespace {

using namespace zb;

constexpr float kStep = 1.0f / 60;
constexpr size_t kRemembered = 25;
constexpr int kWinPay = 500;

struct Fault {
    std::string what;
};

// What the monkey watches through the trace: scene loads and the coin balance's changes.
class Watcher {
public:
    Watcher(World& world, std::set<std::string>& scenes) : world_(world), scenes_(scenes) {
        world.trace().addSink([this](const nlohmann::json& e) { see(e); });
    }
    void check() const {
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
        if (!fault_.empty()) throw Fault{fault_};
    }
    int wins() const { return wins_; }
    // Counts the attempts: each load of a scene begins one (a restart, the next level).
    int attempt() const { return attempt_; }

private:
    void see(const nlohmann::json& e) {
        const std::string type = e.value("type", "");
        if (type == "scene") {
            scenes_.insert(e.value("name", ""));
            paidThisAttempt_ = 0;
            ++attempt_;
        } else if (type == "prefs" && e.value("key", "") == SavedKeys::TotalScore && e.contains("value")) {
            seeBalance(e["value"].get<int64_t>());
        }
    }
    // In the play scene the balance only grows by a win's pay, once an attempt.
    void seeBalance(int64_t value) {
        const int64_t before = balance_;
        balance_ = value;
        if (world_.scenes().activeName() != "MainScene" || value <= before) return;
        ++wins_;
        if (value - before != kWinPay && value != INT32_MAX)
            fault_ = "a win paid " + std::to_string(value - before) + " coins, not " + std::to_string(kWinPay);
        if (++paidThisAttempt_ > 1) fault_ = "one attempt paid " + std::to_string(paidThisAttempt_) + " times";
    }

    World& world_;
    std::set<std::string>& scenes_;
    int64_t balance_ = 0;
    int paidThisAttempt_ = 0, wins_ = 0, attempt_ = 0;
    std::string fault_;
};

class Monkey {
public:
    explicit Monkey(unsigned seed) : rng_(seed) {}

    int run(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        try {
            while (std::chrono::steady_clock::now() < end) {
                if (!world_ || world_->system().quitRequested()) startApp();
                act();
                ++actions_;
            }
        } catch (const Fault& f) {
            return report("fault: " + f.what);
        } catch (const std::exception& e) {
            return report(std::string("fault: the frame loop threw: ") + e.what());
        }
        std::cout << summary() << ", no fault\n";
        return 0;
    }

private:
    void startApp() {
        if (watcher_) wins_ += watcher_->wins();
        world_.reset();  // the old world goes first: it may still trace to its watcher
        world_ = std::make_unique<World>();
        watcher_ = std::make_unique<Watcher>(*world_, scenes_);
        lastWinKey_ = -1;
        world_->scenes().loadNow("MainMenu");
        ++starts_;
        remember("start the app");
    }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float axis() { return std::uniform_real_distribution<float>(-1, 1)(rng_); }

    void act() {
        Input& input = world_->input();
        switch (pick(20)) {
            case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: tapAButton(); break;
            case 8: case 9: tapAnywhere(); break;
            case 10: case 11: case 12: {
                Key key = static_cast<Key>(pick(static_cast<int>(Key::Count)));
                int held = 1 + pick(30);
                // B wins the level on every frame it is held, each win paying: one tap an attempt.
                if (key == Key::B && lastWinKey_ == watcher_->attempt()) break;
                if (key == Key::B) lastWinKey_ = watcher_->attempt(), held = 1;
                remember("hold " + std::string(Input::nameOf(key)) + " " + std::to_string(held) + " frames");
                input.queueKey(key, true);
                frames(held);
                input.queueKey(key, false);
                break;
            }
            case 13: case 14: {
                if (pick(3) == 0) {
                    input.setStick(std::nullopt);
                    remember("stick release");
                } else {
                    Vec2 v{axis(), axis()};
                    input.setStick(v);
                    remember("stick " + std::to_string(v.x) + " " + std::to_string(v.y));
                }
                break;
            }
            case 15: case 16: {
                float t = axis(), s = axis();
                input.setDrive(t, s);
                remember("drive " + std::to_string(t) + " " + std::to_string(s));
                break;
            }
            case 17: {
                const bool online = pick(2);
                world_->reachability().set(online ? Reachability::State::LocalNetwork : Reachability::State::Offline);
                remember(online ? "net on" : "net off");
                break;
            }
            case 18: {
                static const char* const kModes[] = {"fill", "none", "close-early"};
                const char* mode = kModes[pick(3)];
                world_->settings().set("ads", mode);
                remember(std::string("ads ") + mode);
                break;
            }
            default:
                world_->clock().advance(3600 * (1 + pick(30)));
                remember("clock forward");
        }
        frames(1 + pick(90));
    }

    void tapAButton() {
        std::vector<UiElement> buttons;
        for (const UiElement& e : world_->ui().drawList())
            if (e.button && e.rect && e.object) buttons.push_back(e);
        if (buttons.empty()) return tapAnywhere();
        const UiElement& e = buttons[pick(static_cast<int>(buttons.size()))];
        remember("tap " + e.object->name() + " in " + world_->scenes().activeName());
        tapAt(e.rect->position + e.rect->size * 0.5f);
    }

    void tapAnywhere() {
        Vec2 at{std::uniform_real_distribution<float>(0, 1280)(rng_), std::uniform_real_distribution<float>(0, 720)(rng_)};
        remember("tap at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
        tapAt(at);
    }

    void tapAt(Vec2 at) {
        world_->input().movePointer(at);
        world_->input().queuePointer(at, true);
        frames(1);
        world_->input().queuePointer(at, false);
    }

    void frames(int n) {
        for (int i = 0; i < n && !world_->system().quitRequested(); ++i) {
            world_->frame(kStep);
            ++frames_;
            watcher_->check();
        }
    }

    void remember(std::string action) {
        last_.push_back(std::move(action));
        if (last_.size() > kRemembered) last_.pop_front();
    }

    std::string summary() const {
        std::string scenes;
        for (const auto& s : scenes_) scenes += " " + s;
        return "monkey: " + std::to_string(actions_) + " actions, " + std::to_string(frames_) + " frames, " +
               std::to_string(starts_) + " app starts, " + std::to_string(wins_ + (watcher_ ? watcher_->wins() : 0)) +
               " wins paid; scenes:" + scenes;
    }

    int report(const std::string& fault) {
        std::cout << summary() << "\n" << fault << "\nin " << world_->scenes().activeName() << " after:\n";
        for (const auto& a : last_) std::cout << "  " << a << '\n';
        return 1;
    }

    std::mt19937 rng_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Watcher> watcher_;
    std::deque<std::string> last_;
    std::set<std::string> scenes_;
    long actions_ = 0, frames_ = 0, starts_ = 0, wins_ = 0;
    int lastWinKey_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zembrook_monkey SEED SECONDS\n";
        return 2;
    }
    char* end = nullptr;
    const unsigned long seed = std::strtoul(argv[1], &end, 10);
    const double seconds = std::strtod(argv[2], nullptr);
    if (*end || seconds <= 0) {
        std::cerr << "zembrook_monkey: SEED is a whole number, SECONDS a positive number\n";
        return 2;
    }
    return Monkey(static_cast<unsigned>(seed)).run(seconds);
}

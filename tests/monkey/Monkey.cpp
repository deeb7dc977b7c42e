/*
 * Plays a game World with random input until the time or action budget ends or a fault surfaces.
 * The loop in run opens the app when needed, then picks one action; the world moves on only
 * through frames, where the watcher checks after each frame and throws on a broken rule, which
 * ends the run. The draws come from one generator seeded in the constructor, so adding, removing
 * or reordering a draw changes what a seed plays from there on.
 */
#include "monkey/Monkey.hpp"

#include <iostream>

#include "platform/ui/Button.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"

namespace zb::monkey {

namespace {

constexpr float kStep = 1.0f / 60;
constexpr size_t kRemembered = 25;
constexpr int kLifeMin = 200, kLifeMax = 4000;
constexpr const char* kFirstScene = "MainMenu";
constexpr const char* kTestScene = "Testbed";
// A fixed device clock and a seeded game, so that a seed replays the same run.
constexpr DateTime kClock{2026, 3, 2, 8, 0, 0};

}  // namespace

Monkey::Monkey(unsigned seed, double seconds, std::optional<long> actions)
    : seed_(seed), seconds_(seconds), maxActions_(actions), rng_(seed) {}

int Monkey::run() {
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds_));
    try {
        // The budget is checked between actions only, so a long wait can carry the run past its
        // deadline.
        while (budgetLeft()) {
            if (!world_ || world_->system().quitRequested() || lifeLeft_ == 0) startApp();
            --lifeLeft_;
            // Counted before acting, so a fault during an action is reported under that action's
            // own number.
            ++actions_;
            act();
        }
    } catch (const MonkeyWatcher::Fault& f) {
        std::cout << report(f.what);
        return 1;
    } catch (const std::exception& e) {
        std::cout << report(std::string("the frame loop threw: ") + e.what());
        return 1;
    }
    std::cout << summary() << ", no fault\n";
    return 0;
}

bool Monkey::budgetLeft() const {
    if (maxActions_ && actions_ >= *maxActions_) return false;
    return std::chrono::steady_clock::now() < deadline_;
}

// The first start opens the menu as a player would; later ones any scene but the test bench.
void Monkey::startApp() {
    // The outgoing watcher's wins are added up before it is destroyed; summary adds the current
    // watcher's on top.
    if (watcher_) wins_ += watcher_->wins();
    watcher_.reset();
    world_.reset();  // the old world goes first: it may still trace to its watcher
    world_ = std::make_unique<World>();
    // The game's seed is itself a draw, so app starts differ from each other yet repeat with the
    // monkey's seed.
    world_->random().seed(rng_());
    world_->clock().set(kClock);
    watcher_ = std::make_unique<MonkeyWatcher>(*world_, scenesSeen_);
    std::string scene = kFirstScene;
    if (starts_ > 0) {
        std::vector<std::string> names = world_->scenes().names();
        std::erase(names, kTestScene);
        scene = names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
    }
    // The + 1 makes the upper bound reachable: 200 + pick(3801) gives 200 to 4000 actions.
    lifeLeft_ = kLifeMin + pick(kLifeMax - kLifeMin + 1);
    ++starts_;
    remember("open the app in " + scene);
    world_->scenes().loadNow(scene);
}

void Monkey::act() {
    // Twenty equal chances weight the actions: 8 tap a button, 2 tap anywhere, 3 press a key, 2
    // move the stick, 2 drive, 1 switches the net, 1 the ads, and the last moves the clock or
    // waits.
    switch (pick(20)) {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7: tapAButton(); break;
        case 8: case 9: tapAnywhere(); break;
        case 10: case 11: case 12: pressKey(); break;
        case 13: case 14: moveStick(); break;
        case 15: case 16: drive(); break;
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
            if (pick(2)) {
                world_->clock().advance(3600 * (1 + pick(30)));
                remember("clock forward");
            } else {
                const int n = 600 + pick(3400);  // long enough for countdowns and slow sequences
                remember("wait " + std::to_string(n) + " frames");
                frames(n);
            }
    }
    // After the action come 1 to 90 more frames, at most 1.5 seconds, in which it takes effect and
    // a release queued at its end is delivered.
    frames(1 + pick(90));
}

void Monkey::pressKey() {
    const Key key = static_cast<Key>(pick(static_cast<int>(Key::Count)));
    const int held = 1 + pick(30);
    remember("hold " + std::string(Input::nameOf(key)) + " " + std::to_string(held) + " frames");
    world_->input().queueKey(key, true);
    frames(held);
    world_->input().queueKey(key, false);
}

void Monkey::moveStick() {
    if (pick(3) == 0) {
        world_->input().setStick(std::nullopt);
        remember("stick release");
        return;
    }
    // Braces evaluate left to right, so x is drawn before y; as function arguments the two draws
    // would have no fixed order and a seed could play differently.
    const Vec2 v{axis(), axis()};
    world_->input().setStick(v);
    remember("stick " + std::to_string(v.x) + " " + std::to_string(v.y));
}

void Monkey::drive() {
    const float throttle = axis(), steering = axis();
    world_->input().setDrive(throttle, steering);
    remember("drive " + std::to_string(throttle) + " " + std::to_string(steering));
}

void Monkey::tapAButton() {
    std::vector<UiElement> buttons;
    for (const UiElement& e : world_->ui().drawList())
        if (e.button && e.rect && e.object) buttons.push_back(e);
    if (buttons.empty()) return tapAnywhere();
    const UiElement& e = buttons[static_cast<size_t>(pick(static_cast<int>(buttons.size())))];
    // The name is read before the tap, since the tap's frame may destroy the object or change the
    // scene.
    remember("tap " + e.object->name() + " in " + world_->scenes().activeName());
    tapAt(e.rect->position + e.rect->size * 0.5f);
}

// Most of these hit nothing; the player carries on.
void Monkey::tapAnywhere() {
    const Vec2 at{std::uniform_real_distribution<float>(0, UiSystem::kReferenceWidth)(rng_),
                  std::uniform_real_distribution<float>(0, UiSystem::kReferenceHeight)(rng_)};
    remember("tap at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
    tapAt(at);
}

void Monkey::tapAt(Vec2 at) {
    world_->input().movePointer(at);
    world_->input().queuePointer(at, true);
    // The press gets a frame of its own before the release is queued, so the game has a frame with
    // the pointer down.
    frames(1);
    world_->input().queuePointer(at, false);
}

void Monkey::frames(int n) {
    // A quit request cuts even a long wait short; run then opens the app again before the next
    // action.
    for (int i = 0; i < n && !world_->system().quitRequested(); ++i) {
        world_->frame(kStep);
        ++frames_;
        watcher_->check();
    }
}

// Both ends of the distribution are inclusive, hence n - 1; n must be at least 1, as an empty
// range is undefined.
int Monkey::pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

float Monkey::axis() { return std::uniform_real_distribution<float>(-1, 1)(rng_); }

void Monkey::remember(std::string action) {
    last_.push_back(std::move(action));
    if (last_.size() > kRemembered) last_.pop_front();
}

std::string Monkey::summary() const {
    std::string scenes;
    for (const auto& [name, count] : scenesSeen_) scenes += " \"" + name + "\" " + std::to_string(count);
    return "monkey: seed " + std::to_string(seed_) + ": " + std::to_string(actions_) + " actions, " +
           std::to_string(frames_) + " frames, " + std::to_string(starts_) + " app starts, " +
           std::to_string(wins_ + (watcher_ ? watcher_->wins() : 0)) + " wins paid; scene loads:" + scenes;
}

std::string Monkey::report(const std::string& fault) const {
    std::string out = summary() + "\nfault at action " + std::to_string(actions_) + ": " + fault;
    if (world_) out += "\nin " + world_->scenes().activeName();
    out += ", after:\n";
    for (const auto& a : last_) out += "  " + a + '\n';
    // The replay's action limit is the number of the last action counted, and 60 is its time limit
    // in seconds.
    return out + "replay: scripts/monkey " + std::to_string(seed_) + " 60 " + std::to_string(actions_) + '\n';
}

}  // namespace zb::monkey

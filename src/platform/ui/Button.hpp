#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace zb {

// A tappable element: a tap on its rectangle runs its listeners in the order they were added,
// when it is interactable and live. The front-end tints it while pressed or not interactable.
// A button held down (a sprint control) also tells its press and its release: the press when a
// finger goes down on it while it takes taps, the release when that finger lets go anywhere.
class Button : public Behaviour {
public:
    bool interactable = true;
    // The number given back removes that listener again.
    int addListener(std::function<void()> listener) {
        listeners_.emplace_back(++nextListener_, std::move(listener));
        return nextListener_;
    }
    void removeListener(int listener) {
        std::erase_if(listeners_, [listener](const auto& l) { return l.first == listener; });
    }
    void addPressListener(std::function<void()> listener) { pressListeners_.push_back(std::move(listener)); }
    void addReleaseListener(std::function<void()> listener) { releaseListeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the listeners as a tap would; false when the button refuses taps.
    bool click();
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed);

private:
    void run(const std::vector<std::function<void()>>& listeners, const char* moment);
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 0;
    std::vector<std::function<void()>> pressListeners_, releaseListeners_;
    bool pressed_ = false;
};

}  // namespace zb

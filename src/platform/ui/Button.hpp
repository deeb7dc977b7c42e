#pragma once
#include <functional>
#include <vector>

#include "platform/core/Behaviour.hpp"

namespace zb {

// A tappable element: a tap on its rectangle runs its listeners in the order they were added,
// when it is interactable and live. The front-end tints it while pressed or not interactable.
class Button : public Behaviour {
public:
    bool interactable = true;
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    // Runs the listeners as a tap would; false when the button refuses taps.
    bool click();
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

}  // namespace zb

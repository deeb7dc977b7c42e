#include "platform/ui/Button.hpp"

#include "platform/core/World.hpp"

namespace zb {

bool Button::click() {
    if (!interactable || !live()) return false;
    // A copy: a listener may clear the listeners or destroy this button's object.
    auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) world().guarded(*this, "click", listener);
    return true;
}

void Button::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    bool takesTaps = interactable && live();
    // A press it refused leaves nothing to release.
    pressed_ = pressed && takesTaps;
    if (pressed && takesTaps) run(pressListeners_, "press");
    if (!pressed) run(releaseListeners_, "release");
}

// Over a copy: a listener may clear the listeners or destroy this button's object.
void Button::run(const std::vector<std::function<void()>>& listeners, const char* moment) {
    auto copy = listeners;
    for (const auto& listener : copy) world().guarded(*this, moment, listener);
}

}  // namespace zb

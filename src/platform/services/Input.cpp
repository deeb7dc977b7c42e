/*
 * Turns the key and pointer events queued since the last frame into held, pressed and released
 * state, replaying them in arrival order on top of the state the previous call left. Pressed and
 * released flags are rebuilt on each call, so beginFrame has to run before a frame's readers.
 */
#include "platform/services/Input.hpp"

namespace zb {

namespace {
constexpr const char* kKeyNames[] = {"Escape", "B", "C", "P", "O", "J", "N", "Space", "F9", "F11",
                                     "W", "A", "S", "D", "Up", "Down", "Left", "Right", "Return", "Shift", "G"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

void Input::beginFrame() {
    pressed_.fill(false);
    released_.fill(false);
    if (suspended_) {
        // Keys let go here raise no release edge, and an up event that arrives after the
        // suspension finds nothing held, so it raises none either.
        held_.fill(false);
        keyEvents_.clear();
    }
    // A press and release queued in one frame still count as a press this frame.
    for (const auto& e : keyEvents_) {
        size_t i = idx(e.key);
        if (e.down && !held_[i]) pressed_[i] = true;
        if (!e.down && held_[i]) released_[i] = true;
        held_[i] = e.down;
    }
    keyEvents_.clear();
    pointerPressed_ = pointerReleased_ = false;
    for (const auto& e : pointerEvents_) {
        pointer_ = e.position;
        if (e.down && !pointerHeld_) { pointerPressed_ = true; pressPosition_ = e.position; }
        if (!e.down && pointerHeld_) pointerReleased_ = true;
        pointerHeld_ = e.down;
    }
    pointerEvents_.clear();
}

std::optional<Key> Input::keyFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return std::nullopt;
}

const char* Input::nameOf(Key key) { return kKeyNames[idx(key)]; }

}  // namespace zb

#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vec2.hpp"

namespace zb {

enum class Key { Escape, B, C, P, O, J, N, Space, F9, F11, W, A, S, D, Up, Down, Left, Right, Return, Shift, G, Count };

// The frame's input. Devices and scripts queue events at any time; the frame loop turns them
// into this frame's state (held, pressed this frame, released this frame).
// Pointer positions are in UI canvas units (see UiSystem), origin top left.
class Input {
public:
    void queueKey(Key key, bool down) { keyEvents_.push_back({key, down}); }
    void queuePointer(Vec2 position, bool down) { pointerEvents_.push_back({position, down}); }
    void movePointer(Vec2 position) { pointer_ = position; }
    // The on-screen joystick's axes from keys, a gamepad or a script; nullopt releases it.
    void setStick(std::optional<Vec2> axes) { stick_ = axes; }
    void setDrive(float throttle, float steering) { throttle_ = throttle; steering_ = steering; }
    // How far the device leans sideways, -1 (left) to 1 (right).
    void setTilt(float tilt) { tilt_ = tilt; }

    void beginFrame();
    // While the game is suspended (a full-screen ad over it), keys, stick and driving reach
    // nothing and keys held before are let go; the pointer still taps what covers the game.
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    bool held(Key k) const { return held_[idx(k)]; }
    bool pressed(Key k) const { return pressed_[idx(k)]; }
    bool released(Key k) const { return released_[idx(k)]; }
    Vec2 pointer() const { return pointer_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressed() const { return pointerPressed_; }
    bool pointerReleased() const { return pointerReleased_; }
    Vec2 pointerPressPosition() const { return pressPosition_; }
    std::optional<Vec2> stick() const { return suspended_ ? std::nullopt : stick_; }
    float throttle() const { return suspended_ ? 0 : throttle_; }
    float steering() const { return suspended_ ? 0 : steering_; }
    float tilt() const { return suspended_ ? 0 : tilt_; }

    static std::optional<Key> keyFromName(const std::string& name);
    static const char* nameOf(Key key);

private:
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    struct KeyEvent { Key key; bool down; };
    struct PointerEvent { Vec2 position; bool down; };
    std::vector<KeyEvent> keyEvents_;
    std::vector<PointerEvent> pointerEvents_;
    static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
    std::array<bool, kKeys> held_{}, pressed_{}, released_{};
    Vec2 pointer_{}, pressPosition_{};
    bool pointerHeld_ = false, pointerPressed_ = false, pointerReleased_ = false;
    std::optional<Vec2> stick_;
    float throttle_ = 0, steering_ = 0, tilt_ = 0;
    bool suspended_ = false;
};

}  // namespace zb

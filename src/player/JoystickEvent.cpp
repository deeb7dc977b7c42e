/*
 * Subscribes to a joystick while enabled and turns its deflection into Animator parameters.
 * onEnable registers moved and released, and onDisable drops both on the same stick. Moves write
 * through parameter addresses cached per Animator, while a release sets its flags by name.
 */
#include "player/JoystickEvent.hpp"

#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"

void JoystickEvent::onStart() { anim = object().get<zb::Animator>(); }

void JoystickEvent::onEnable() {
    zb::Joystick* stick = world().findComponent<zb::Joystick>(true);
    if (!stick) return;
    joystick_ = stick;
    moveListener_ = stick->onMove([this](const std::string& name, zb::Vec2 axes) { moved(name, axes); });
    releaseListener_ = stick->onRelease([this](const std::string& name) { released(name); });
}

void JoystickEvent::onDisable() {
    if (zb::Joystick* stick = joystick_.get()) {
        stick->unsubscribe(moveListener_);
        stick->unsubscribe(releaseListener_);
    }
    joystick_ = nullptr;
}

namespace {
void set(bool*& slot, zb::Animator& a, const char* name, bool value) {
    if (!slot) slot = &a.boolSlot(name);
    *slot = value;
}
void set(float*& slot, zb::Animator& a, const char* name, float value) {
    if (!slot) slot = &a.floatSlot(name);
    *slot = value;
}
}  // namespace

JoystickEvent::Slots& JoystickEvent::slotsOf(zb::Animator& a) {
    // The cached addresses point into one Animator, so when `anim` refers to another they are all
    // dropped first; otherwise writes would still go to the former one.
    if (slotsOf_.get() != &a) {
        slots_ = {};
        slotsOf_ = a;
    }
    return slots_;
}

void JoystickEvent::moved(const std::string& stick, zb::Vec2 axes) {
    zb::Animator* a = anim.get();
    if (stick != kStickName || !a) return;
    Slots& s = slotsOf(*a);
    // With sprint on, an axes.y of 0.5 still walks and 0.6 runs. The early return leaves idle and
    // both axis values as they were.
    if (sprint && axes.y > kRunAbove) {
        set(s.walk, *a, "walk", false);
        set(s.run, *a, "run", true);
        return;
    }
    set(s.idle, *a, "idle", false);
    set(s.walk, *a, "walk", true);
    set(s.run, *a, "run", false);
    set(s.vertical, *a, "Vertical", axes.y);
    set(s.horizontal, *a, "Horizontal", axes.x);
}

void JoystickEvent::released(const std::string& stick) {
    zb::Animator* a = anim.get();
    if (stick != kStickName || !a) return;
    a->setBool("idle", true);
    a->setBool("walk", false);
    a->setBool("run", false);
}

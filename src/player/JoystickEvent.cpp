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

void JoystickEvent::moved(const std::string& stick, zb::Vec2 axes) {
    zb::Animator* a = anim.get();
    if (stick != kStickName || !a) return;
    if (sprint && axes.y > kRunAbove) {
        a->setBool("walk", false);
        a->setBool("run", true);
        return;
    }
    a->setBool("idle", false);
    a->setBool("walk", true);
    a->setBool("run", false);
    a->setFloat("Vertical", axes.y);
    a->setFloat("Horizontal", axes.x);
}

void JoystickEvent::released(const std::string& stick) {
    zb::Animator* a = anim.get();
    if (stick != kStickName || !a) return;
    a->setBool("idle", true);
    a->setBool("walk", false);
    a->setBool("run", false);
}

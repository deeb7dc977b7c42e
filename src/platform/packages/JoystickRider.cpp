/*
 * Looks up a joystick at start if none was set, then each late frame follows its vertical target,
 * staying put without one.
 */
#include "platform/packages/JoystickRider.hpp"

#include "platform/core/World.hpp"

namespace zb {

void JoystickRider::onStart() {
    if (!stick) stick = world().findComponent<Joystick>(true);
}

void JoystickRider::onLateFrame() {
    Joystick* bound = stick.get();
    SceneObject* figure = bound ? bound->verticalTarget.get() : nullptr;
    if (figure) transform().setPosition(figure->transform().position() + offset);
}

}  // namespace zb

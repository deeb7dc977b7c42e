#include "player/JoystickEvent.hpp"

#include "platform/core/SceneObject.hpp"

void JoystickEvent::onStart() { anim = object().get<zb::Animator>(); }

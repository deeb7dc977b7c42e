#pragma once
#include "platform/anim/Animator.hpp"
#include "platform/core/Behaviour.hpp"

// Turns the on-screen joystick's movement into the walker's animation. For now it holds its
// fields; the animation rules come with the on-foot action buttons.
class JoystickEvent : public zb::Behaviour {
public:
    zb::Ref<zb::Animator> anim;
    bool sprint = false;

    void onStart() override;
};

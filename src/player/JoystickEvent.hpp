#pragma once
#include <string>
#include <string_view>

#include "platform/anim/Animator.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/math/Vec2.hpp"
#include "platform/packages/Joystick.hpp"

// Turns the on-screen joystick's movement into the walker's animation: it listens to the stick
// only while its walker is shown and enabled.
class JoystickEvent : public zb::Behaviour {
public:
    static constexpr std::string_view kStickName = "Move_Turn_Joystick";

    zb::Ref<zb::Animator> anim;
    bool sprint = false;

    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    void moved(const std::string& stick, zb::Vec2 axes);
    void released(const std::string& stick);

private:
    static constexpr float kRunAbove = 0.5f;  // forward deflection that turns sprinting into running
    // Where the walker's values are kept on `anim`, taken the first time each is set: the stick
    // sets them every frame it is held.
    struct Slots {
        bool *idle = nullptr, *walk = nullptr, *run = nullptr;
        float *vertical = nullptr, *horizontal = nullptr;
    };
    Slots& slotsOf(zb::Animator& a);
    Slots slots_;
    zb::Ref<zb::Animator> slotsOf_;
    zb::Ref<zb::Joystick> joystick_;
    int moveListener_ = 0, releaseListener_ = 0;
};

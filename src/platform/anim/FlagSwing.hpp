#pragma once
#include <string>
#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/core/Behaviour.hpp"

namespace zb {

// Turns its object about its local up axis to the angle of the first of its states whose flag
// is set on `animator` (a door's open, closing and rest states), at `speed` degrees per second
// of game time, so a paused game holds it where it is. With no flag set it heads for `rest`.
class FlagSwing : public Behaviour {
public:
    struct State {
        std::string flag;
        float angle;
    };
    Ref<Animator> animator;
    std::vector<State> states;
    float rest = 0;
    float speed = 240;

    void onFrame() override;
    float angle() const { return angle_; }

private:
    float target() const;
    float angle_ = 0;
};

}  // namespace zb

#include "platform/anim/FlagSwing.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"

namespace zb {

float FlagSwing::target() const {
    if (const Animator* a = animator.get())
        for (const State& s : states)
            if (a->getBool(s.flag)) return s.angle;
    return rest;
}

void FlagSwing::onFrame() {
    float goal = target(), step = speed * world().time().deltaTime;
    if (angle_ == goal || step <= 0) return;
    angle_ = goal > angle_ ? std::min(goal, angle_ + step) : std::max(goal, angle_ - step);
    transform().setLocalAngles({0, angle_, 0});
}

}  // namespace zb

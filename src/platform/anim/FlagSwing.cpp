/*
 * Each frame this steps an angle toward a goal read from the animator's flags and writes it to the
 * transform. Once the goal is reached, onFrame() notes the animator's change count and the rest
 * angle, and settled() compares against them to skip later frames.
 */
#include "platform/anim/FlagSwing.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"

namespace zb {

void FlagSwing::setStates(std::vector<State> states) {
    states_ = std::move(states);
    slots_.clear();
    // New states can mean a new goal without the animator's change count moving, so the standstill
    // has to end here.
    settled_ = false;
}

bool FlagSwing::settled() const {
    const Animator* a = slotsOf_.get();
    return settled_ && a && animator.get() == a && !a->boolSlotsOut() && a->boolChanges() == changesSeen_ &&
           rest == restSeen_;
}

float FlagSwing::target() {
    const Animator* a = animator.get();
    if (!a) return rest;
    if (slotsOf_.get() != a || slots_.size() != states_.size()) {
        slots_.assign(states_.size(), {});
        slotsOf_ = animator;
    }
    const size_t flags = a->bools().size();
    for (size_t i = 0, n = slots_.size(); i < n; ++i) {
        Slot& slot = slots_[i];
        if (!slot.value && slot.flagsThen != flags) slot = {a->findBool(states_[i].flag), flags};
        if (slot.value && *slot.value) return states_[i].angle;
    }
    return rest;
}

void FlagSwing::onFrame() {
    if (settled()) return;
    float goal = target(), step = speed * world().time().deltaTime;
    // Without slotsOf_ there is no change count to remember, so a hinge lacking an animator keeps
    // checking each frame.
    settled_ = angle_ == goal && slotsOf_;
    if (settled_) {
        changesSeen_ = slotsOf_->boolChanges();
        restSeen_ = rest;
    }
    if (angle_ == goal || step <= 0) return;
    // The clamp lands exactly on the goal, which the equality tests rely on: from 80 toward 90
    // with a step of 24, min(90, 104) gives 90.
    angle_ = goal > angle_ ? std::min(goal, angle_ + step) : std::max(goal, angle_ - step);
    transform().setLocalAngles({0, angle_, 0});
}

}  // namespace zb

#pragma once
#include <cstdint>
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
    float rest = 0;
    float speed = 240;

    const std::vector<State>& states() const { return states_; }
    void setStates(std::vector<State> states);
    void onFrame() override;
    float angle() const { return angle_; }

private:
    float target();
    std::vector<State> states_;
    float angle_ = 0;
    // Where each state's flag is kept on the animator once it was set there, so that a frame
    // reads them without looking them up by name. One not set yet is looked up again only once
    // the animator holds more flags.
    struct Slot {
        const bool* value = nullptr;
        size_t flagsThen = SIZE_MAX;
    };
    std::vector<Slot> slots_;  // one a state, for slotsOf_
    Ref<Animator> slotsOf_;
    // Standing at its goal, a hinge has nothing to do until a flag of slotsOf_ or its rest
    // changes: the animator's count of changes and the rest it stood still at.
    bool settled() const;
    bool settled_ = false;
    uint64_t changesSeen_ = 0;
    float restSeen_ = 0;
};

}  // namespace zb

#pragma once

namespace zb {

// Whether the internet can be reached. Settable, so that offline play can be tested.
class Reachability {
public:
    enum class State { Offline, MobileData, LocalNetwork };
    State state() const { return state_; }
    bool online() const { return state_ != State::Offline; }
    void set(State s) { state_ = s; }

private:
    State state_ = State::LocalNetwork;
};

}  // namespace zb

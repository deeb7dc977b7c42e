#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/services/Input.hpp"

namespace zb {

// A key that works the button on its object as a finger would: pressing the key presses the
// button, letting go releases it and taps it. Only while the button is live, as a finger can
// only reach a button on screen.
class ButtonKey : public Behaviour {
public:
    ButtonKey() = default;
    explicit ButtonKey(Key k) : key(k) {}
    Key key = Key::Return;

    void onFrame() override;
    void onDisable() override;

private:
    bool holding_ = false;
};

}  // namespace zb

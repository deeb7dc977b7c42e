#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/Coroutine.hpp"
#include "platform/core/SceneObject.hpp"

class GameManager;
class JoystickEvent;
namespace zb {
class Joystick;
}

// The on-foot action buttons: sprint and walk, the wash at the basin, and the tutorial's page
// turn. One in the play scene; its operations are the buttons' targets.
class AllButtonsFunctions : public zb::Behaviour {
public:
    zb::Ref<GameManager> GM;
    zb::Ref<zb::SceneObject> WashBtn;
    zb::Ref<zb::SceneObject> WashWater;

    void Sprint();
    void Walk();
    void Wash();
    void btnOK();

    zb::Coroutine washCorotuine();
    zb::Coroutine okCorotuine();

private:
    void setPace(const char* line, float forwardSpeed, bool sprinting);
    zb::Joystick* joystick() const;
    JoystickEvent* walkerEvents() const;
    bool turning_ = false;  // a page is turning: a second OK would skip one
};

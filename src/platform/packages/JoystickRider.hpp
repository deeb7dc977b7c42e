#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/math/Vec3.hpp"
#include "platform/packages/Joystick.hpp"

namespace zb {

// Keeps its object on the figure that a joystick moves, raised by `offset` (world axes), so
// that a look target or marker stays on whatever the player steers on foot even after the
// stick is bound to another figure. Without a named stick it takes the scene's joystick.
class JoystickRider : public Behaviour {
public:
    Ref<Joystick> stick;
    Vec3 offset{};

    void onStart() override;
    // After the frame's movement, so the position read next frame is where the figure ended.
    void onLateFrame() override;
};

}  // namespace zb

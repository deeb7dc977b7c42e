#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/math/Vec3.hpp"

// What the circling cameras share: they start at a fixed offset from the car, keep looking at
// it and turn about the vertical through it.
class CarOrbit : public zb::Behaviour {
public:
    zb::Ref<zb::SceneObject> playerCar;
    zb::Vec3 CameraPosition{};  // authored with the camera; the motion does not use it

    void onStart() override;

protected:
    // Looks at the car, then turns about it by this many degrees per second of game time.
    void lookAndCircle(float degreesPerSecond);
    void lookAtCar();
};

#pragma once
#include <cstdint>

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

private:
    // The car and both transforms' revisions at the last look: looking again from and at the
    // same places turns the camera to the same rotation, so it is left out.
    zb::Ref<zb::SceneObject> lookedAt_;
    uint64_t carRevision_ = 0, ownRevision_ = 0;
    bool ownKnown_ = false;
};

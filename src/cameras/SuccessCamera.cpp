#include "cameras/SuccessCamera.hpp"

#include "levels/GameManager.hpp"
#include "platform/core/World.hpp"

namespace {
constexpr float kDriftSpeed = 2;  // units per second along the camera's right axis

// The levels whose result shot is of the vehicle.
bool hasVehicleShot(int level) {
    switch (level) {
        case 2: case 3: case 4: case 8: case 10: case 11: case 12: return true;
        default: return false;
    }
}
}  // namespace

void SuccessCamera::onFrame() {
    if (!lookChosen_) chooseLookTarget();
    zb::Transform& cam = transform();
    cam.translate({kDriftSpeed * world().time().deltaTime, 0, 0});
    if (zb::SceneObject* look = Player.get()) cam.lookAt(look->transform().position());
}

void SuccessCamera::chooseLookTarget() {
    lookChosen_ = true;
    if (hasVehicleShot(GM->Level)) {
        if (!GM->playerCar.empty()) Player = GM->playerCar[0];
    } else {
        Player = camLook;
    }
}

#include "cameras/SuccessCamera.hpp"

#include <algorithm>

#include "cameras/VehicleCamera.hpp"
#include "levels/GameManager.hpp"
#include "platform/core/World.hpp"

namespace {
constexpr float kDriftSpeed = 2;  // units per second along the camera's right axis
constexpr float kWallMargin = 0.3f;  // kept between the camera and a wall it drifts against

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
    zb::SceneObject* look = Player.get();
    if (!look) return;
    keepInSight(look->transform().position());
    cam.lookAt(look->transform().position());
}

// Indoors the drift would carry the camera through a wall: it stays on the near side of the
// first wall between it and what it looks at (the follow camera's sight layers).
void SuccessCamera::keepInSight(zb::Vec3 look) {
    const VehicleCamera* follow = object().get<VehicleCamera>();
    if (!follow || follow->lineOfSightMask == 0) return;
    zb::Transform& cam = transform();
    zb::Vec3 away = cam.position() - look;
    float length = away.length();
    if (length < 1e-4f) return;
    zb::Vec3 direction = away * (1 / length);
    if (auto hit = world().physics().raycast(look, direction, length, follow->lineOfSightMask))
        cam.setPosition(look + direction * std::max(0.0f, hit->distance - kWallMargin));
}

void SuccessCamera::chooseLookTarget() {
    lookChosen_ = true;
    if (hasVehicleShot(GM->Level)) {
        if (!GM->playerCar.empty()) Player = GM->playerCar[0];
    } else {
        Player = camLook;
    }
}

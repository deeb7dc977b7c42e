#include "player/collisonBus.hpp"

#include "levels/GameManager.hpp"
#include "platform/physics/Collider.hpp"

// An object without a level director (a scene mistake) makes the sensor do nothing.
void collisonBus::onZoneEnter(zb::Collider& other) {
    if (other.object().layer() != kObstacleLayer) return;
    GameManager* gm = GM ? GM->get<GameManager>() : nullptr;
    if (!gm) return;
    gm->damage = true;
    if (zb::Canvas* controls = gm->vehicleControlsCanvas.get()) controls->setEnabled(false);
}

/*
 * Chooses the camera's motion each frame; without a director or picture, it only looks.
 */
#include "cameras/LooseCam.hpp"

#include "levels/GameManager.hpp"

void LooseCam::onFrame() {
    zb::SceneObject* timeUp = gameM ? gameM->timeUpImage.get() : nullptr;
    if (timeUp && timeUp->shown()) lookAndCircle(60);
    else lookAtCar();
}

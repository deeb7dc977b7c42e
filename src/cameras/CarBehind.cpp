/*
 * Copies the followed object's position and rotation each frame, if any.
 */
#include "cameras/CarBehind.hpp"

void CarBehind::onFrame() {
    zb::SceneObject* followed = player.get();
    if (!followed) return;
    const zb::Transform& at = followed->transform();
    transform().setPose(at.position(), at.rotation());
}

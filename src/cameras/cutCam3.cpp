/*
 * Moves its object a little each frame, scaled by frame time, so speed ignores frame rate.
 */
#include "cameras/cutCam3.hpp"

#include "platform/core/World.hpp"

void cutCam3::onFrame() {
    float step = world().time().deltaTime / 4;
    transform().translate(zb::Vec3{0, -1, 0} * step);
    transform().translate(zb::Vec3{-1, 0, 0} * step);
    transform().translate(zb::Vec3{0, 0, 1} * step);
}

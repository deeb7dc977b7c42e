/*
 * Circles at 30 degrees a second: 360 / 30 gives 12 s.
 */
#include "cameras/RotationCamera.hpp"

void RotationCamera::onFrame() { lookAndCircle(30); }

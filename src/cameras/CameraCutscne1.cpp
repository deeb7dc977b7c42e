/*
 * Moves its object every frame, at a speed independent of frame rate.
 */
#include "cameras/CameraCutscne1.hpp"

#include "platform/core/World.hpp"

void CameraCutscne1::onFrame() { transform().translate(direction * world().time().deltaTime); }

#include "cameras/CarOrbit.hpp"

#include "platform/core/World.hpp"

namespace {
constexpr zb::Vec3 kStartOffset{-3, 3, -3};
}

// Without a car there is nothing to circle: the camera stays where it is.
void CarOrbit::onStart() {
    if (playerCar) transform().setPosition(playerCar->transform().position() + kStartOffset);
}

void CarOrbit::lookAtCar() {
    if (playerCar) transform().lookAt(playerCar->transform().position());
}

void CarOrbit::lookAndCircle(float degreesPerSecond) {
    if (!playerCar) return;
    lookAtCar();
    transform().rotateAround(playerCar->transform().position(), zb::Vec3::up(),
                             degreesPerSecond * world().time().deltaTime);
}

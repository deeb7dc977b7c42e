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
    zb::SceneObject* car = playerCar.get();
    if (!car) return;
    const zb::Transform& carAt = car->transform();
    zb::Transform& own = transform();
    const bool sameCar = lookedAt_.get() == car;
    const uint64_t carNow = carAt.revision();
    const bool carStill = sameCar && carNow == carRevision_;
    if (carStill && ownKnown_ && own.revision() == ownRevision_) return;
    own.lookAt(carAt.position());
    if (!sameCar) lookedAt_ = car;
    carRevision_ = carNow;
    // While the car moves the look is taken again anyway: the camera's revision, which would
    // work out the pose the look just changed, is read only once the car stands still.
    ownKnown_ = carStill;
    if (carStill) ownRevision_ = own.revision();
}

void CarOrbit::lookAndCircle(float degreesPerSecond) {
    if (!playerCar) return;
    lookAtCar();
    transform().rotateAround(playerCar->transform().position(), zb::Vec3::up(),
                             degreesPerSecond * world().time().deltaTime);
}

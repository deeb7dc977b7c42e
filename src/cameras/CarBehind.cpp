#include "cameras/CarBehind.hpp"

void CarBehind::onFrame() {
    zb::SceneObject* followed = player.get();
    if (!followed) return;
    transform().setPosition(followed->transform().position());
    transform().setRotation(followed->transform().rotation());
}

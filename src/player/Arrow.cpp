#include "player/Arrow.hpp"

#include "platform/core/World.hpp"

void Arrow::onStart() {
    CheckPoint = world().findWithTag("CheckPoint");
    park = world().findWithTag("Parking");
    otherpark = world().findWithTag("otherParking");
}

zb::SceneObject* Arrow::target() const {
    if (CheckPoint && CheckPoint->shownInHierarchy()) return CheckPoint.get();
    if (park) return park.get();
    return otherpark.get();
}

// A look-at towards its own position leaves the arrow as it is.
void Arrow::onFrame() {
    zb::SceneObject* aim = target();
    if (!aim) {
        object().setShown(false);
        return;
    }
    transform().lookAt(aim->transform().position());
}

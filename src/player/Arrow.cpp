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

// A look-at towards its own position leaves the arrow as it is. While neither the arrow (nor the
// bus it rides) nor its target has moved since the last turn, the turn would give the same
// rotation bit for bit, so it is not worked out again.
void Arrow::onFrame() {
    zb::SceneObject* aim = target();
    if (!aim) {
        object().setShown(false);
        return;
    }
    const uint64_t aimRevision = aim->transform().revision();
    if (aim == aimed_.get() && aimRevision == aimRevision_ && transform().revision() == ownRevision_) return;
    transform().lookAt(aim->transform().position());
    aimed_ = *aim;
    aimRevision_ = aimRevision;
    ownRevision_ = transform().revision();
}

/*
 * Points the arrow at the first target still available. Targets are looked up by tag once at the
 * start; each frame then picks one and turns the arrow only if something has changed since the
 * last look.
 */
#include "player/Arrow.hpp"

#include <cstring>

#include "platform/core/World.hpp"

void Arrow::onStart() {
    CheckPoint = world().findWithTag("CheckPoint");
    park = world().findWithTag("Parking");
    otherpark = world().findWithTag("otherParking");
}

zb::SceneObject* Arrow::target() const {
    // The checkpoint counts only while it is shown; the bays need only exist.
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
    zb::Transform& own = transform();
    const zb::SceneObject* up = own.parent();
    Look now{own.position(), aim->transform().position(), up ? up->transform().rotation() : zb::Quat::identity(),
             own.localRotation()};
    // looked_ forces the first look, when last_ holds no real pose yet.
    if (looked_ && sameBits(now, last_)) return;
    own.lookAt(now.at);
    // Stores the rotation after the turn; with the one from before, the next frame would never
    // match and would look again.
    now.left = own.localRotation();
    last_ = now;
    looked_ = true;
}

// Compares bytes, not values: 0 and -0 differ and cost one extra look, while identical NaNs match.
bool Arrow::sameBits(const Look& a, const Look& b) { return std::memcmp(&a, &b, sizeof(Look)) == 0; }

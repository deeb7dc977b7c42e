#include "player/OtherPerson.hpp"

#include "levels/GameManager.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/core/World.hpp"

namespace {
constexpr float kNearEnough = 3;
constexpr float kRunSpeed = 5;
}  // namespace

void OtherPerson::onStart() { anim = object().get<zb::Animator>(); }

void OtherPerson::onFrame() {
    zb::SceneObject* walker = GM ? GM->Character.get() : nullptr;
    if (!walker) return;
    zb::Transform& self = transform();
    distance = zb::Vec3::distance(self.position(), walker->transform().position());
    const bool far = distance > kNearEnough;
    // It steps along last frame's facing, then turns.
    if (far) {
        self.translate({0, 0, kRunSpeed * world().time().deltaTime});
        self.lookAt(walker->transform().position());
    }
    if (anim) {
        anim->setBool("idle", !far);
        anim->setBool("run", far);
    }
}

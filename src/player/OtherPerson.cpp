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
    if (zb::Animator* a = anim.get()) showRunning(*a, far);
}

// A flag already holding the value is left alone, as setBool would: the flags' places are kept,
// so the frames they hold cost no lookup by name.
void OtherPerson::showRunning(zb::Animator& a, bool far) {
    if (flags_.of.get() != &a) flags_ = {a};
    setFlag(a, flags_.idle, "idle", !far);
    setFlag(a, flags_.run, "run", far);
}

void OtherPerson::setFlag(zb::Animator& a, const bool*& place, const char* name, bool value) {
    if (place && *place == value) return;
    a.setBool(name, value);
    place = a.findBool(name);
}

/*
 * Runs a door through its animator flags: openForPlayer raises the open flag, and
 * closeAfterOpening, started by the caller, later swaps it for the close flag and then the rest
 * flag.
 */
#include "player/DoorSteps.hpp"

#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"

namespace {
constexpr double kOpenSeconds = 2;
constexpr double kClosingSeconds = 1;
constexpr const char* kPlayerTag = "Player";
}  // namespace

bool openForPlayer(zb::World& world, zb::Collider& entering, zb::Animator* anim, const DoorFlags& flags) {
    if (entering.object().tag() != kPlayerTag) return false;
    world.log().write(flags.logLine);
    // A door without an animator still reports true, so the caller goes on as usual.
    if (anim) anim->setBool(flags.open, true);
    return true;
}

// Both arguments are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
zb::Coroutine closeAfterOpening(zb::Ref<zb::Animator> anim, DoorFlags flags) {
    co_await zb::seconds(kOpenSeconds);
    // Read again after each wait, as the animator may be gone by then.
    if (zb::Animator* a = anim.get()) {
        a->setBool(flags.open, false);
        a->setBool(flags.close, true);
    }
    co_await zb::seconds(kClosingSeconds);
    if (zb::Animator* a = anim.get()) {
        a->setBool(flags.close, false);
        a->setBool(flags.rest, true);
    }
}

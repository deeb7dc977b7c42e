/*
 * A zone entry starts the closing coroutine only when openForPlayer returns true; both steps share
 * one set of flags.
 */
#include "player/door.hpp"

#include "platform/core/World.hpp"
#include "player/DoorSteps.hpp"

namespace {
constexpr DoorFlags kFlags{"DOOOOOOOOOOR OUT", "inside", "close", "idle"};
}

void door::onZoneEnter(zb::Collider& other) {
    if (openForPlayer(world(), other, anim.get(), kFlags)) startSequence(DoorClose());
}

zb::Coroutine door::DoorClose() { return closeAfterOpening(anim, kFlags); }

/*
 * Opens an inner door when the player enters its zone and then starts the timed closing, both
 * through the shared door steps with this door's flags.
 */
#include "player/DoorClose.hpp"

#include "platform/core/World.hpp"
#include "player/DoorSteps.hpp"

namespace {
constexpr DoorFlags kFlags{"DOOOOOOOOOOR IN", "InsideDoorOpen", "InsideDoorClose", "idle"};
}

void DoorClose::onZoneEnter(zb::Collider& other) {
    if (openForPlayer(world(), other, anim.get(), kFlags)) startSequence(InsideDoorClose());
}

// Not a coroutine itself: it hands on the shared one.
zb::Coroutine DoorClose::InsideDoorClose() { return closeAfterOpening(anim, kFlags); }

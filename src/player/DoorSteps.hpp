#pragma once
#include "platform/anim/Animator.hpp"
#include "platform/core/Coroutine.hpp"

namespace zb {
class Collider;
class World;
}

// What the two door behaviours share; they differ only in their flags and their log line.
struct DoorFlags {
    const char* logLine;
    const char* open;
    const char* close;
    const char* rest;
};

// A walker the player steers opens the door: true when the entering object is tagged "Player",
// after the log line and the open flag.
bool openForPlayer(zb::World& world, zb::Collider& entering, zb::Animator* anim, const DoorFlags& flags);
// 2 s after opening the door closes, 1 s later it rests.
zb::Coroutine closeAfterOpening(zb::Ref<zb::Animator> anim, DoorFlags flags);

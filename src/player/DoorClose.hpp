#pragma once
#include "platform/anim/Animator.hpp"
#include "platform/core/Behaviour.hpp"

// A door inside a building: opens for the player's walker entering its zone, closes behind it.
class DoorClose : public zb::Behaviour {
public:
    zb::Ref<zb::Animator> anim;

    void onZoneEnter(zb::Collider& other) override;
    zb::Coroutine InsideDoorClose();
};

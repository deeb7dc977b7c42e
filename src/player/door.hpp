#pragma once
#include "platform/anim/Animator.hpp"
#include "platform/core/Behaviour.hpp"

class GameManager;

// A door to the outside: opens for the player's walker entering its zone, closes behind it.
class door : public zb::Behaviour {
public:
    zb::Ref<GameManager> GM;
    zb::Ref<zb::Animator> anim;

    void onZoneEnter(zb::Collider& other) override;
    zb::Coroutine DoorClose();
};

#pragma once
#include "platform/anim/Animator.hpp"
#include "platform/core/Behaviour.hpp"

class GameManager;

// The mission logic on every body the player steers (the child, the driver, the bus). For now
// it holds its fields; the zone reactions come with the mission triggers.
class Person : public zb::Behaviour {
public:
    zb::Ref<zb::Animator> anim;
    zb::Ref<GameManager> GM;
    bool Front = false;
    bool Back = false;

    void onStart() override;
};

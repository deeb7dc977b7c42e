#pragma once
#include "platform/anim/Animator.hpp"
#include "platform/core/Behaviour.hpp"

class GameManager;

// A bystander who runs after the steered figure and stands idle once within 3 units of it.
class OtherPerson : public zb::Behaviour {
public:
    float distance = 0;
    zb::Ref<GameManager> GM;
    zb::Ref<zb::Animator> anim;

    void onStart() override;
    void onFrame() override;
};

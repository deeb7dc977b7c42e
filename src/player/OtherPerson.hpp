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

private:
    // Where the animator keeps the two flags, once set.
    struct Flags {
        zb::Ref<zb::Animator> of;
        const bool* idle = nullptr;
        const bool* run = nullptr;
    };
    void showRunning(zb::Animator& a, bool far);
    static void setFlag(zb::Animator& a, const bool*& place, const char* name, bool value);

    Flags flags_;
};

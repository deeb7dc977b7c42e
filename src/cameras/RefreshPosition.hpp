#pragma once
#include "platform/core/Behaviour.hpp"

class GameManager;

// Authored on the play scene with its level director; it has no motion of its own.
class RefreshPosition : public zb::Behaviour {
public:
    zb::Ref<GameManager> GM;
};

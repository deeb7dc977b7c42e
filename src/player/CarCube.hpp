#pragma once
#include "platform/core/Behaviour.hpp"

class GameManager;

// Marks the bus's body for the scene; it holds its reference and does nothing.
class CarCube : public zb::Behaviour {
public:
    zb::Ref<GameManager> GM;
};

#pragma once
#include "platform/core/Behaviour.hpp"

class GameManager;

// A cut-scene camera holder with an authored angle; the scene animates it.
class CameraAction : public zb::Behaviour {
public:
    zb::Ref<GameManager> GM;
    float a = 30;
};

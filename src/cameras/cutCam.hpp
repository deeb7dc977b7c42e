#pragma once
#include "platform/core/Behaviour.hpp"

class GameManager;

// A cut-scene camera holder that knows the level director; the scene animates it.
class cutCam : public zb::Behaviour {
public:
    zb::Ref<GameManager> GM;
};

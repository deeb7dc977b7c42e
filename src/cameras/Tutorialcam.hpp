#pragma once
#include "platform/core/Behaviour.hpp"

class GameManager;

// The tutorial's camera holder; the tutorial itself moves nothing through it.
class Tutorialcam : public zb::Behaviour {
public:
    zb::Ref<GameManager> GM;
};

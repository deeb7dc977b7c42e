#pragma once
#include "platform/core/Behaviour.hpp"

class GameManager;

// A cut-scene group holder that knows the level director; the scene animates it.
class CutScenes : public zb::Behaviour {
public:
    zb::Ref<GameManager> GM;
};

#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"

class GameManager;

// Ties the guide arrow to the vehicle it rides on for the scene; it holds its references and
// does nothing.
class WireScript : public zb::Behaviour {
public:
    zb::Ref<zb::SceneObject> Player;
    zb::Ref<GameManager> GM;
};

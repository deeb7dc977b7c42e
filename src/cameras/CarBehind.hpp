#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"

// Rides exactly on another object.
class CarBehind : public zb::Behaviour {
public:
    zb::Ref<zb::SceneObject> player;

    void onFrame() override;
};

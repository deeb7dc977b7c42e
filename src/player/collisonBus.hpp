#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"

// The bus's sensor: touching anything on the obstacle layer fails the level at once and takes
// the driving controls away.
class collisonBus : public zb::Behaviour {
public:
    static constexpr int kObstacleLayer = 10;

    zb::Ref<zb::SceneObject> GM;  // the object that carries the level director

    void onZoneEnter(zb::Collider& other) override;
};

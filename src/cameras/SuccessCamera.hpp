#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/core/SceneObject.hpp"
#include "platform/math/Vec3.hpp"

class GameManager;

// The result camera: drifts sideways around the vehicle or `camLook` while the result panels show.
class SuccessCamera : public zb::Behaviour {
public:
    zb::Ref<zb::SceneObject> Player;
    zb::Ref<zb::SceneObject> camLook;
    zb::Ref<GameManager> GM;

    void onFrame() override;

private:
    void chooseLookTarget();
    void keepInSight(zb::Vec3 look);
    bool lookChosen_ = false;  // once per scene: later enablings keep the first choice
};

#pragma once
#include "platform/core/Behaviour.hpp"
#include "platform/math/Vec3.hpp"

// A camera dolly: moves along its own axes at `direction` units per second.
class CameraCutscne1 : public zb::Behaviour {
public:
    zb::Vec3 direction{};

    void onFrame() override;
};

#pragma once
#include "platform/core/Behaviour.hpp"

namespace zb {

// What the renderer looks through: the enabled camera of highest depth on a shown object.
// A behaviour only so that it can be enabled and disabled like the game's own.
class Camera : public Behaviour {
public:
    float fieldOfView = 60;
    float depth = 0;
    float nearClip = 0.1f, farClip = 1000;
};

}  // namespace zb

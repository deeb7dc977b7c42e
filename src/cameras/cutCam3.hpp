#pragma once
#include "platform/core/Behaviour.hpp"

// A slow drift down, left and forward, a quarter unit per second on each of its own axes.
class cutCam3 : public zb::Behaviour {
public:
    void onFrame() override;
};

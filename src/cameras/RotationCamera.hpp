#pragma once
#include "cameras/CarOrbit.hpp"

// The showcase camera: circles a vehicle without end, a turn every 12 s.
class RotationCamera : public CarOrbit {
public:
    void onFrame() override;
};

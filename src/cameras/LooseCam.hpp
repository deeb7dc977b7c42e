#pragma once
#include "cameras/CarOrbit.hpp"

class GameManager;

// The losing camera: looks at the car, and circles it while the time-over picture is shown.
class LooseCam : public CarOrbit {
public:
    zb::Ref<GameManager> gameM;

    void onFrame() override;
};

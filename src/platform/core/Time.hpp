#pragma once
#include <cstdint>

namespace zb {

// The frame's clocks. Game time is real time × the time scale.
struct Time {
    float timeScale = 1;
    float deltaTime = 0;      // game frame time
    float realDeltaTime = 0;  // real frame time
    double time = 0;          // game clock
    double realTime = 0;      // real clock
    uint64_t frameCount = 0;
    float fixedStep = 0.02f;  // physics step, game time
};

}  // namespace zb

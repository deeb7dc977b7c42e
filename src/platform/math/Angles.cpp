/*
 * Eases a value towards a goal step by step; the angle form only picks the goal and leaves the
 * rest to damp.
 */
#include "platform/math/Angles.hpp"

#include <algorithm>

namespace zb {

float damp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), the decay over this step.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    float change = std::clamp(current - target, -maxChange, maxChange);
    float goal = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((goal - current > 0) == (out > goal)) {  // never overshoot the goal
        out = goal;
        // Comes to 0, since out is now the goal.
        velocity = (out - goal) / dt;
    }
    return out;
}

float dampAngle(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    // From 350 to 10 the goal becomes 370, so the result may pass 360; it is not wrapped.
    return damp(current, current + deltaAngle(current, target), velocity, smoothTime, dt, maxSpeed);
}

}  // namespace zb
